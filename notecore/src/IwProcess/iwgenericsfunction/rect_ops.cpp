#include "IwProcess/iwgenericsfunction/rect_ops.h"

#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "log/note_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace notecore {
namespace {

bool within(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

std::int32_t scaled(std::int32_t value, double factor) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    const double result = std::round(value * factor);
    return std::isnan(result) ? 0 : static_cast<std::int32_t>(std::clamp(result, low, high));
}

}  // namespace

bool Rect::nearlyEquals(const Rect& other, std::int32_t tolerance) const {
    NOTE_LOG(ERROR) << rectToText(x, y, width, height) << " " << rectToText(other.x, other.y, other.width, other.height);
    const auto close = [tolerance](std::int64_t a, std::int64_t b) { return std::llabs(a - b) <= tolerance; };
    return close(x, other.x) && close(y, other.y) && close(width, other.width) && close(height, other.height);
}

bool rectInsideRect(const Rect& inner, const Rect& outer) {
    const std::int64_t right = std::int64_t{outer.x} + outer.width;
    const std::int64_t bottom = std::int64_t{outer.y} + outer.height;
    return within(inner.x, outer.x, right) && within(std::int64_t{inner.x} + inner.width, outer.x, right) &&
           within(inner.y, outer.y, bottom) && within(std::int64_t{inner.y} + inner.height, outer.y, bottom);
}

Rect rectQuarterTurn(const Rect& rect, std::int32_t frameWidth) {
    const std::int64_t turnedY = std::int64_t{frameWidth} - rect.x - rect.width - 1;
    return {rect.y, static_cast<std::int32_t>(turnedY), rect.height, rect.width};
}

Rect rectIntersection(const Rect& first, const Rect& second) {
    const std::int64_t left = std::max(first.x, second.x);
    const std::int64_t top = std::max(first.y, second.y);
    const std::int64_t right = std::min(std::int64_t{first.x} + first.width, std::int64_t{second.x} + second.width);
    const std::int64_t bottom = std::min(std::int64_t{first.y} + first.height, std::int64_t{second.y} + second.height);
    if (right <= left || bottom <= top) return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
            static_cast<std::int32_t>(bottom - top)};
}

Rect rectScale(const Rect& rect, double factorX, double factorY) {
    return {scaled(rect.x, factorX), scaled(rect.y, factorY), scaled(rect.width, factorX), scaled(rect.height, factorY)};
}

}  // namespace notecore
