#include "IwProcess/iwgenericsfunction/rect_text.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"

#include <vector>

namespace notecore {

std::string rectToText(int x, int y, int width, int height) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
}

Rect textToRect(std::string_view text) {
    const std::vector<std::string> pieces = splitString(text, ",");
    auto piece = [&](std::size_t index) { return index < pieces.size() ? leadingIntOrZero(pieces[index]) : 0; };
    return Rect{.x = piece(0), .y = piece(1), .width = piece(2), .height = piece(3)};
}

Rect textToRectOrZero(std::string_view text) {
    if (splitString(text, ",").size() < 4) return Rect{};
    return textToRect(text);
}

}  // namespace notecore
