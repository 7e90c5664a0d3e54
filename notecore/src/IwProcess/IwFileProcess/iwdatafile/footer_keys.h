#pragma once
// Footer keys that the rewrite steps form anew for keywords, titles and links: the prefix, the
// page digits of the entry's old key, then fields of one of its "x,y,width,height" rectangles,
// each zero-filled on the left to at least four characters (a longer text stays whole).

#include "IwProcess/iwgenericsfunction/number_text.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace notecore {

// Field indexes of a rectangle text.
enum RectField : std::size_t { kRectX = 0, kRectY = 1, kRectWidth = 2, kRectHeight = 3 };

// The four characters after the prefix of an old key, read as a number and zero-filled
// ("TITLE_0003..." -> "0003"; a negative page keeps its sign, -1 -> "00-1").
std::string pageDigitsOf(const std::string& key, std::size_t prefixLength);

// Field index of a rectangle text, zero-filled; "0000" when the text has no such field.
std::string rectFieldOf(const std::string& rect, std::size_t index, NegativeNumber negative);

// prefix + pageDigitsOf(sourceKey) + the rectangle's fields in the order given.
std::string rectFooterKey(std::string_view prefix, const std::string& sourceKey, const std::string& rect,
                          std::initializer_list<RectField> fields, NegativeNumber negative);

}  // namespace notecore
