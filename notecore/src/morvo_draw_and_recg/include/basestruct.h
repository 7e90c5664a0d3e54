#pragma once
// The small value types a stroke is made of: points, angle pairs, the fixed-size items of its
// reserved sequences, its recognition result and the five-star mark taken from its head.

#include "notecore/notecore.h"

#include "IwProcess/iwgenericsfunction/rect.h"

#include <array>
#include <cstdint>
#include <string>

namespace notecore {

// A pen position in digitizer units, or a pixel of an image.
struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// A contour point or a fill direction.
struct FloatPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const FloatPoint&, const FloatPoint&) = default;
};

// The pen's tilt at one point.
struct AnglePair {
    std::int16_t angleX = 0;
    std::int16_t angleY = 0;
    friend bool operator==(const AnglePair&, const AnglePair&) = default;
};

// Six numbers of a disabled area, kept as the record stores them.
using DisableArea = std::array<std::int32_t, 6>;
// Four numbers of a reserved item, kept as the record stores them.
using ReservedQuad = std::array<std::int32_t, 4>;

// The recognition result of a stroke; its up-left and down-right corners are the stroke's
// rectangle (down-right exclusive).
class NOTECORE_API RecogResultData {
public:
    std::string predictName = "others";
    std::int32_t upLeftPointX = 0;
    std::int32_t upLeftPointY = 0;
    std::int32_t keyPointX = 0;
    std::int32_t keyPointY = 0;
    std::int32_t downRightPointX = 0;
    std::int32_t downRightPointY = 0;

    // Back to "others" and all corners 0.
    void clear();
    Rect getRect() const;
    // Moves the corners onto the rectangle; the key point stays.
    void setRect(const Rect& rect);

    friend bool operator==(const RecogResultData&, const RecogResultData&) = default;
};

// The predictName of a five-star stroke.
inline constexpr const char* kFiveStarsName = "fiveStarsSignal";

// The first five points of a five-star stroke (x and y in point order) and a value the caller
// attaches to them.
struct FiveStarMark {
    std::array<std::int32_t, 10> headPoints{};
    std::int32_t value = 0;

    friend bool operator==(const FiveStarMark&, const FiveStarMark&) = default;
};

}  // namespace notecore
