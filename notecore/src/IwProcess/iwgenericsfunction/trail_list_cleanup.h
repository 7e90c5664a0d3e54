#pragma once
// The clean-ups of a page's stroke list that the upgrade chain and page editing run: removal of
// erased strokes and unreferenced eraser lines, and of eraser lines that lead a layer or group.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>

namespace notecore {

// Statuses and marks the clean-ups test and set.
inline constexpr std::int32_t kKeptByReferenceStatus = -4;
inline constexpr std::int32_t kRemovalStatus = -99;
inline constexpr std::int32_t kDroppedPreNum = -3;

// With enabled: removes erased strokes, selection strokes and eraser lines no live stroke
// refers to (through m_reservedNums); logs the sizes and the time it took.
void deleteTrails(TrailList& trails, bool enabled);

// With enabled: removes eraser lines that lead a layer or a group, pass after pass until a
// pass removes nothing. The strokes left keep their numbers, which other strokes refer to.
void trailListGroupFixup(TrailList& trails, bool enabled);

}  // namespace notecore
