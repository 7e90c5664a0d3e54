#pragma once
// Rectangles as the files store them: "x,y,width,height".

#include "IwProcess/iwgenericsfunction/rect.h"

#include <string>
#include <string_view>

namespace notecore {

// "1,2,3,4" for (1, 2, 3, 4).
std::string rectToText(int x, int y, int width, int height);
// The leading integers of the first four comma-separated pieces; a missing piece, or one
// without a number, is 0. Further pieces are ignored.
Rect textToRect(std::string_view text);
// textToRect of a text of at least four parts; (0, 0, 0, 0) for fewer.
Rect textToRectOrZero(std::string_view text);

}  // namespace notecore
