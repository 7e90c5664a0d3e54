#pragma once
// Readers of the five older stroke-record layouts, oldest first, and the five-star stroke of a
// legacy five-star mark. Each reader has the contract of data2Trail (trail_record.h). The
// current reader also reads 007 and 010 records; 0001, 0002 and 016 records need their own
// reader, which the caller chooses.
//
//   0001  212-byte header; items 1 to 7, pressures, angles and draw bits as int32 each
//   0002  items 1 to 9, wide per-point items
//   016   as 0002, then the group fields when present
//   007   items 1 to 9 at their current widths, then the group fields when present
//   010   items 1 to 20 as far as present

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>

namespace notecore {

// Fails without a log line.
std::int32_t data2Trail_0001(const unsigned char* data, std::int32_t length, TrailContainer& trail);
std::int32_t data2Trail_0002(const unsigned char* data, std::int32_t length, TrailContainer& trail);
std::int32_t data2Trail_016(const unsigned char* data, std::int32_t length, TrailContainer& trail);
std::int32_t data2Trail_007(const unsigned char* data, std::int32_t length, TrailContainer& trail);
// Logs a line of 90 letters "S" for an axis other than 1 and reads on.
std::int32_t data2Trail_010(const unsigned char* data, std::int32_t length, TrailContainer& trail);

// The five-star stroke of a legacy five-star mark: the star drawn in one closed line of six
// points inside the mark's rectangle (pixels of the 1404 x 1872 legacy portrait page), in
// digitizer units, numbered after the strokes of the page so far.
TrailContainer legacyTrailToContainer(std::int32_t pageNum, std::int32_t layer, const Rect& mark,
                                      const TrailList& pageTrails, std::int32_t digitizerMaxX,
                                      std::int32_t digitizerMaxY, std::int32_t drawVersion);

}  // namespace notecore
