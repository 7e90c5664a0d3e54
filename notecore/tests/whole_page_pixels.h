#pragma once
// A whole page's palette codes for the annotation tests: white everywhere but the filled
// rectangles, each in its own code.

#include "IwProcess/IwFileProcess/iwupdatefile/annotation_bitmap_cut.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace notecore::test {

inline std::string wholePageWith(std::initializer_list<std::pair<Rect, char>> fills) {
    std::string pixels(kWholePagePixels, '\xFF');
    for (const auto& [rect, value] : fills) {
        for (int row = rect.y; row < rect.y + rect.height; ++row)
            pixels.replace(static_cast<std::size_t>(row) * kWholePageWidth + static_cast<std::size_t>(rect.x),
                           static_cast<std::size_t>(rect.width), static_cast<std::size_t>(rect.width), value);
    }
    return pixels;
}

}  // namespace notecore::test
