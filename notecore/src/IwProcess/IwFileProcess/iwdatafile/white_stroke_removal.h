#pragma once
// Services the upgrade steps share on a page's strokes: the removal of white strokes, the
// initial five-star entry and the marker query of one layer.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/iwcommon.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>

namespace notecore {

// Appends to destination the source strokes without their white strokes (colour 255, pen type
// other than 3 and 4, not erased), removed one at a time from the head; every field of the
// others stays, numbering gaps included. An empty source gives true at once. A stop request
// seen before a removal clears the flag and gives false with destination untouched.
bool reorderWhiteTrails(IwCommon& common, const TrailList& source, TrailList& destination);

// Ten zero coordinates and the flag 1.
FiveStarEntry& zeroRecordWithFlag(FiveStarEntry& entry);

// Whether some stroke of the layer is a marker (pen type 5 or 11) of a marker colour code
// (0, 1, 48, 49, 80, 81).
bool layerHasMarkerTrail(const TrailList& trails, std::int32_t layer);

}  // namespace notecore
