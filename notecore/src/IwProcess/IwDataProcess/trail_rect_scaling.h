#pragma once
// Rescaling the rectangles and text size that title and link strokes carry in their kind text
// (m_kindInfo), for a page drawn or loaded at another page size than it was written at. The
// strokes' points are rescaled by the renderer; these numbers are not, so they are rewritten
// here first.
//
// The kind text is comma-separated parts, each the Base64 of a value ("none" for an empty
// one). Of its fourteen parts, 4 and 5 are rectangles "x,y,w,h" and 10 is the text size; a
// rewritten text is the fourteen parts re-encoded (an empty value as an empty part), each
// followed by ",". Part 5 of a link of kinds 24000000 to 24000003 keeps its values. A stroke
// that is neither title nor link is not touched; one whose text has fewer than fourteen parts
// or a rectangle of fewer than four numbers is left as it is.

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

namespace notecore {

// Multiplies by factor in double precision, rounding rectangle numbers half away from zero;
// a factor of exactly 1 changes nothing.
void scaleTrailRects2(TrailList& trails, double factor);

// The factor is to.width / from.width kept in single precision, and rectangle numbers are
// multiplied and rounded in single precision. A factor of 1, or a from-rectangle without
// width, changes nothing.
void scaleTrailRects(TrailList& trails, Rect from, Rect to);

}  // namespace notecore
