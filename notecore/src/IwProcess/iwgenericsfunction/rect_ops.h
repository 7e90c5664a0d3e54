#pragma once
// Rectangle tests and transforms of page geometry.

#include "IwProcess/iwgenericsfunction/rect.h"

#include <cstdint>

namespace notecore {

// Whether inner lies inside outer, edges included.
bool rectInsideRect(const Rect& inner, const Rect& outer);
// The rectangle turned a quarter turn within a frame frameWidth pixels wide:
// (y, frameWidth - x - width - 1, height, width).
Rect rectQuarterTurn(const Rect& rect, std::int32_t frameWidth);
// The common part of two rectangles; all zero when they do not overlap.
Rect rectIntersection(const Rect& first, const Rect& second);
// Each value scaled and taken to the nearest integer, halves away from zero.
Rect rectScale(const Rect& rect, double factorX, double factorY);

}  // namespace notecore
