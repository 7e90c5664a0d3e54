#pragma once
// The rectangles that the kind text of a title or link stroke carries: m_kindInfo is a comma
// list whose fifth field (the rectangle) and sixth field (the original rectangle) are each a
// Base64 text of "x,y,width,height".

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

namespace notecore {

// (0, 0, 0, 0) with a warning for a stroke of another kind, with an error line for kind texts
// with too few fields.
Rect trailRectFromText(const TrailContainer& trail);
Rect trailRectOriFromText(const TrailContainer& trail);

}  // namespace notecore
