#pragma once
// PNG files written from the format (signature, IHDR, one IDAT of zlib-compressed rows with
// filter 0, IEND), for user-style fixtures. Shares no code with notecore.

#include <cstdint>
#include <string>
#include <vector>

namespace iw::test {

// PNG colour types.
enum class PngColour : std::uint8_t { Grey = 0, Rgb = 2, GreyAlpha = 4, Rgba = 6 };

// A PNG of width x height pixels at the bit depth (8 or 16). samples holds the channel values
// row by row, channel by channel, in the PNG's order (R, G, B, A).
std::string pngBytes(int width, int height, PngColour colour, int bitDepth, const std::vector<std::uint16_t>& samples);

}  // namespace iw::test
