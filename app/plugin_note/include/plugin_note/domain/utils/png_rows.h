#pragma once
// The pixel rows of a PNG stream (png_image_stream.h): inflated and their PNG filters undone,
// one row at a time, so that a whole picture is never held unpacked. Safe on any thread.

#include <plugin_note/domain/utils/png_image_stream.h>

#include <functional>

namespace iw::note {

// The bytes of one row: the samples of each pixel in order, as many bytes as the row holds.
using PngRow = std::function<void(const unsigned char* row)>;

// Calls row for each row from the top; false when the stream is damaged or holds too few or too
// many bytes (rows already handed on stay handed on).
bool forEachPngRow(const PngImageStream& stream, const PngRow& row);

}  // namespace iw::note
