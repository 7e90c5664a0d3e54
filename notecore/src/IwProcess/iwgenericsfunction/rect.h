#pragma once
// The note-file library's rectangle. All zero is the empty rectangle.

#include <cstdint>

namespace notecore {

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Whether x, y, width and height each differ by at most tolerance; logs both rectangles.
    bool nearlyEquals(const Rect& other, std::int32_t tolerance) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace notecore
