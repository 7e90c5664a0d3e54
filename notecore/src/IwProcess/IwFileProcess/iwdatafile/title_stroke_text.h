#pragma once
// The kind text of a title stroke read from an old page, rebuilt from the stroke itself: the
// rectangle its first two points span, taken back from digitizer units to page pixels, and its
// kind number; the other fields come from the text it had.

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

namespace notecore {

// Fields of the rebuilt text, each Base64-encoded and followed by ",".
inline constexpr std::size_t kTitleTextFields = 14;

// The inverse of mapPointToImage for the 1404 x 1872 portrait page: a rectangle in digitizer
// units of the ranges back into page pixels.
Rect digitizerRectToPage(const Rect& digitizerRect, std::int32_t xRange, std::int32_t yRange);

// Logs the first two points and their rectangle, then replaces m_kindInfo with the rebuilt
// text. A stroke with fewer than two points or without a digitizer range keeps its text
// (warning).
void rebuildTitleKindText(TrailContainer& trail);

}  // namespace notecore
