#pragma once
// The decoded system background of a page: its BGLAYER's RLE bitmap, one byte per pixel of the
// page at its own size (the older code table for files before IW_FILE_VER_20230015).

#include "notecore/notecore.h"

#include <cstdint>
#include <string>

namespace notecore {

// Replaces the image's buffer with the page's decoded background; the caller made the image at
// the page's size, filled with 255, and pixels the stream does not cover stay 255. A layer
// without a bitmap leaves the image as it was. 0; 2 no file, 30 file not bound, 26 page record
// not read, 32 a user background ("user style, please use getSystemStyle"), 27 no BGLAYER
// ("bglayer have no data") or its record not read, 9 the bitmap not decoded.
std::int32_t getStyleData(std::string path, int pageNumber, CIMAGE* image);

}  // namespace notecore
