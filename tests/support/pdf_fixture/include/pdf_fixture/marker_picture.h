#pragma once
// Pictures for the engines' stamps (addBitmap), written as PNG by MuPDF's own writer: a
// transparent picture of a letter page's shape with an opaque block in one corner, so a test
// can tell where the picture's top left went.

#include <string>

namespace iw::test {

inline constexpr int kMarkerWidth = 51;
inline constexpr int kMarkerHeight = 66;
// The opaque block: 10 x 15 pixels.
inline constexpr int kMarkerBlockWidth = 10;
inline constexpr int kMarkerBlockHeight = 15;

struct MarkerColour {
    unsigned char red, green, blue;
};
inline constexpr MarkerColour kMarkerRed{255, 0, 0};
inline constexpr MarkerColour kMarkerGreen{0, 255, 0};

enum class MarkerCorner { TopLeft, BottomRight };

// Throws std::runtime_error when the file cannot be written. Other sizes than the letter page's
// shape keep the block's size (at most the picture's).
void writeMarkerPicture(const std::string& path, MarkerColour colour, MarkerCorner corner, int width = kMarkerWidth,
                        int height = kMarkerHeight);

}  // namespace iw::test
