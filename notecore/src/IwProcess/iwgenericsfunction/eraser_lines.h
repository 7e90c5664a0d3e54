#pragma once
// Eraser lines (strokes of colour 255 drawn in the background colour) taken out of stroke
// lists one at a time, and the numbering of strokes within a page.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <list>

namespace notecore {

// Colour 255, a pen type other than 3 and 4, a status that is not negative.
bool isEraserLine(const TrailContainer& trail);

// Removes the first eraser line; 1, or 0 when there is none. Numbers stay as they are.
std::int32_t removeFirstWhiteTrail(std::list<TrailContainer>& trails);
// Removes the first eraser line and numbers the strokes after it on from nextTrailNumber of
// the strokes before it; 1, or 0 when there is none.
std::int32_t takeFirstWhiteTrail(TrailList& trails);

// The largest m_trailNumInPage plus 1; 1 for an empty list.
std::int32_t nextTrailNumber(const TrailList& trails);
// The largest m_trailNumInPage (taken as at least 0) plus 1; 1 for an empty list.
std::int32_t nextTrailNumberInList(const std::list<TrailContainer>& trails);

}  // namespace notecore
