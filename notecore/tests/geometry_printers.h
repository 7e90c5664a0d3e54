#pragma once
// Readable test failures for rectangles and page sizes.

#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect.h"

#include <ostream>

namespace notecore {

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

inline void PrintTo(const PageSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height << " @" << size.orientation;
}

}  // namespace notecore
