#pragma once
// Placement tests of the lasso and marking tools.

#include "IwProcess/iwgenericsfunction/rect.h"

#include <cstdint>

namespace notecore {

// Whether the rectangle lies wholly inside the screen preset of the rotation type (an empty
// rectangle always does). A code outside the eight logs "unknow ROTATION_TYPE" and gives false.
bool checkIfRectContainedInScreenByRotationtype(const Rect& rect, std::int32_t rotationType);

}  // namespace notecore
