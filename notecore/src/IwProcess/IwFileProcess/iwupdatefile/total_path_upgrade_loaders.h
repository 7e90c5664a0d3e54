#pragma once
// Loaders of one page's TOTALPATH block (plain or packed) that bring each stroke to a newer
// form while they load it. Both append to the caller's list and, on success, set count to the
// list's size; a failure keeps the strokes appended before it and leaves count as it was.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>

namespace notecore {

// Title and link strokes of 10 kind-text fields get 14 fields and their rectangle's outline as
// points (widenKindText); any other field count of such a stroke gives 46. Others stay as read.
std::uint8_t loadTotalPathWithInfoUpgrade(std::string path, std::int32_t offset, TrailList& strokes,
                                          std::int32_t& count);
// Every stroke gets the colour form of the newer files (upgradeTrailColor).
std::uint8_t loadTotalPathWithColorUpgrade(std::string path, std::int32_t offset, TrailList& strokes,
                                           std::int32_t& count);

// Codes of both: 0 (also for offset 0, nothing loaded), 1 the file cannot be opened, 17 the
// block does not lie in the file or a read failed (also the file feature of the info loader),
// 25 the close failed, 30 the path cannot be bound, 38 a seek failed, 46 a damaged stroke
// record or a kind text of the wrong width.

}  // namespace notecore
