#pragma once
// The strokes of a 20210009 page as 20210010 stores them: regrouped by layer (all of layer 0,
// then 1, 2 and 3; strokes of any other layer dropped), white strokes removed per layer, group
// fields cleared, five-star strokes marked by pen type 5 and erased strokes removed.

#include "IwProcess/iwcommon.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

namespace notecore {

// The pen type of a stroke recognised as five stars.
inline constexpr std::int32_t kFiveStarPenType = 5;

// Rewrites trails in place. False when a stop request was seen while the white strokes were
// removed (the flag is then cleared and trails holds the layers done so far).
bool regroupStrokesByLayer(IwCommon& common, TrailList& trails);

}  // namespace notecore
