#pragma once
// Layer bitmaps that look handwritten, for tests and benchmarks: lines of pen strokes on a
// transparent (0xFF) page, about 4 % of the pixels inked in black (0x00) or dark grey (0x9D).
// The same seed gives the same bytes.

#include <cstdint>
#include <string>

namespace iw::test {

// width * height pixel bytes, rows top to bottom.
std::string handwrittenLayer(int width, int height, std::uint32_t seed);

}  // namespace iw::test
