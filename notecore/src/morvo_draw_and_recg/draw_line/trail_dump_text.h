#pragma once
// Text forms shared by the stroke dumps.

#include "IwProcess/iwgenericsfunction/rect.h"

#include <string>

namespace notecore {

// "[width x height from (x, y)]"
std::string rectDumpText(const Rect& rect);

}  // namespace notecore
