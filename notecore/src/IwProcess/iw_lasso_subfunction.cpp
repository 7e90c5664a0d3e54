#include "IwProcess/iw_lasso_subfunction.h"

#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "log/debug_dump.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {
namespace {

// The smallest rectangle holding both; an empty rectangle adds nothing.
Rect unionWith(const Rect& frame, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return frame;
    const std::int64_t left = std::min(frame.x, rect.x);
    const std::int64_t top = std::min(frame.y, rect.y);
    const std::int64_t right = std::max<std::int64_t>(std::int64_t(frame.x) + frame.width, std::int64_t(rect.x) + rect.width);
    const std::int64_t bottom =
        std::max<std::int64_t>(std::int64_t(frame.y) + frame.height, std::int64_t(rect.y) + rect.height);
    return {std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)};
}

}  // namespace

bool checkIfRectContainedInScreenByRotationtype(const Rect& rect, std::int32_t rotationType) {
    DEBUGLOG(__FILE__, __LINE__, true, "checkIfRectContainedInScreenByRotationtype RECT",
             rectToText(rect.x, rect.y, rect.width, rect.height));
    const RotationClass rotation = rotationClassOf(rotationType);
    if (rotation == RotationClass::Unknown) {
        NOTE_LOG(ERROR) << "unknow ROTATION_TYPE";
        return false;
    }
    const PageGeometry::Size size = sizeOfRotation(currentGeometry(), rotation);
    const Rect screen{0, 0, size.width, size.height};
    const bool inside = unionWith(screen, rect) == screen;
    DEBUGLOG(__FILE__, __LINE__, true, "rect in screen", inside ? "true" : "false");
    return inside;
}

}  // namespace notecore
