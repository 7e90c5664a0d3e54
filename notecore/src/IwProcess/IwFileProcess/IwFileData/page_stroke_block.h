#pragma once
// The two readers of a page's stroke block, from a file positioned after the block's
// marker-or-count word. Every length and count is checked against the file (or the unpacked
// data) before it sizes a buffer or a read; nothing is reserved from the count word.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <cstdio>

namespace notecore {

// The plain layout: count entries of (record length, record). 0; 11 or 17 after logging.
std::int32_t parseTrailsDirectly(std::FILE* file, std::int32_t count, TrailList& strokes);

// The LZ4 layout: the unpacked and packed lengths, then one LZ4 block of the entries. The
// unpacked length is replaced by the bytes the block really gave. 0; 9, 11 or 17 after logging.
std::int32_t parseCompressedTrails(std::FILE* file, std::int32_t count, TrailList& strokes,
                                   std::int32_t& decompressedLength, std::int32_t& compressedLength);

}  // namespace notecore
