#include "morvo_draw_and_recg/include/basestruct.h"

namespace notecore {
namespace {

// Corners read from a damaged file may lie anywhere; sums and differences wrap instead of
// overflowing.
std::int32_t wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

void RecogResultData::clear() { *this = RecogResultData{}; }

Rect RecogResultData::getRect() const {
    return {upLeftPointX, upLeftPointY, wrapped(std::int64_t{downRightPointX} - upLeftPointX),
            wrapped(std::int64_t{downRightPointY} - upLeftPointY)};
}

void RecogResultData::setRect(const Rect& rect) {
    upLeftPointX = rect.x;
    upLeftPointY = rect.y;
    downRightPointX = wrapped(std::int64_t{rect.x} + rect.width);
    downRightPointY = wrapped(std::int64_t{rect.y} + rect.height);
}

}  // namespace notecore
