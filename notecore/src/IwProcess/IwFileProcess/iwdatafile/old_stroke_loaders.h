#pragma once
// Readers of the uncompressed stroke block of a page in the old stroke layouts, one per record
// layout, each followed by the passes (old_stroke_passes.h) its layout needs. The block lies at
// the page's TOTALPATH offset:
//
//   form A (0001, 0002)  record count, then the records
//   form B (the others)  block length, record count, then the records
//
// and each record is its length and that many bytes. The caller chooses the loader by the
// file's version (stroke_sources.h).
//
// Every loader appends to trails and sets count to the vector's size on success; on any failure
// both stay as they were. Codes: 0 (also for offset 0, with nothing read), 1 open failed,
// 11 no memory, 17 the block does not fit in the file or a word or record cannot be read,
// 25 close failed, 38 seek failed, 46 a record rejected, 52 stopped (0001 only).
// Strokes keep the numbers their records store; the 0001 layout stores none, so its strokes are
// numbered as new ones, on from the largest number trails already holds.

#include "IwProcess/iwcommon.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>

namespace notecore {

// Gives every stroke the layer; reads the context's stop flag and leaves it set when it stops.
std::int32_t loadTotalPath_0001(IwCommon& common, std::string path, std::int32_t offset, std::int32_t layer,
                                TrailList& trails, std::int32_t& count);
std::int32_t loadTotalPath_0002(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count);
std::int32_t loadTotalPath_016(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count);
std::int32_t loadTotalPath_007(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count);
std::int32_t loadTotalPath_007Marker(std::string path, std::int32_t offset, TrailList& trails,
                                     std::int32_t& count);
std::int32_t loadTotalPath_007b(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count);
std::int32_t loadTotalPath_010(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count);
// The 011 layout; title strokes get their kind text rebuilt (title_stroke_text.h).
std::int32_t loadTotalPath(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count);

}  // namespace notecore
