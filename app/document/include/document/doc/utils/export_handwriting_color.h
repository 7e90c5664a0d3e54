#pragma once
// The colour of handwriting in mark pictures and exports; the code goes to the note library as
// it is (0 pure blue, 1 pure red, any other its black).

namespace iw::document {

enum class ExportHandwritingColor { blue = 0, red = 1, original = 2 };

inline constexpr int colorCode(ExportHandwritingColor color) { return static_cast<int>(color); }

}  // namespace iw::document
