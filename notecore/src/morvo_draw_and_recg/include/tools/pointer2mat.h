#pragma once
// Raw images and OpenCV matrices: the bridges between them (sharing buffers, never copying),
// the palettes that turn 8-bit layer pixels into 32-bit colours, compositing, the hand-out of
// colour pixels as integers, image files by UTF-8 path and the rotation of the legacy upgrade.
//
// Colours are 0xAARRGGBB stored little-endian: the bytes of an 8UC4 pixel are blue, green,
// red, alpha. No function lets a cv::Exception out: each catches it, logs and fails.

#include "morvo_draw_and_recg/include/tools/png_codec.h"
#include "notecore/notecore.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// A matrix header over the image's buffer: 8UC1, 8UC3 or 8UC4 for depth 1, 3 or 4. Empty for
// no image, no buffer or another depth.
NOTECORE_API cv::Mat cimage2Mat(const CIMAGE* image);
// An image record over the matrix's buffer (depth 1, lineBytes = columns).
NOTECORE_API CIMAGE Mat2Cimage(const cv::Mat& matrix);
// An 8UC1 header of height rows and width columns over the bytes (row step width, or given).
NOTECORE_API cv::Mat pointer2Mat(unsigned char* bytes, std::int32_t width, std::int32_t height);
NOTECORE_API cv::Mat pointer2Mat(unsigned char* bytes, std::int32_t width, std::int32_t height, std::size_t rowStep);

// Palette conversions of an 8UC1 matrix into a new 8UC4 one (empty for any other input).
// colorType 0 blue, 1 red, any other black.
cv::Mat convertTo32BitMatForMark(const cv::Mat& grey, std::int32_t colorType);
cv::Mat convertTo32BitMatForLayer(const cv::Mat& grey);
cv::Mat convertTo32BitMatForNote(const cv::Mat& grey);

// How 8-bit layers become colours: the layer palette, or the mark palette of a colour type.
struct LayerPalette {
    bool mark = false;
    std::int32_t colorType = -1;
};
// 8UC1 layers of one size stacked in order, the first on top, each coloured by the palette:
// per pixel the first layer's colour laid over the second's, that over the third's, and so on,
// as copyMat lays one picture over another. The bytes of converting every layer and stacking
// the pictures, in one pass and without them. stackLayers gives the stack as a new 8UC4
// picture (empty for no layers or other operands); stackLayersOver lays the stack over
// background (8UC4 of the layers' size) into it, as overlayImage_back does (false, background
// unchanged, for other operands).
cv::Mat stackLayers(const std::vector<cv::Mat>& layers, const LayerPalette& palette);
bool stackLayersOver(const std::vector<cv::Mat>& layers, const LayerPalette& palette, cv::Mat& background);

// Merges source into destination, both of the same size. An 8UC1 source writes its values
// other than 255 (as grey, opaque for 8UC4); an 8UC4 source is composited over the
// destination, which becomes 8UC4 first. False (destination unchanged) for an empty or
// differently sized operand or an unsupported type.
bool copyMat(const cv::Mat& source, cv::Mat& destination);
// Every source pixel whose alpha is not 0 replaces the destination pixel; 4-byte pixels.
bool copyNonTransparentPixels(const cv::Mat& source, cv::Mat& destination);

// Composites foreground over background where both have pixels: colour fg * a + bg * (1 - a),
// alpha bg * (1 - a) + 255 * a, a = fg alpha / 255, rounded to nearest (ties to even) and
// clamped. _back stores into the background, _fore into the foreground. Both 8UC4, else false.
bool overlayImage_back(const cv::Mat& foreground, cv::Mat& background);
bool overlayImage_fore(cv::Mat& foreground, const cv::Mat& background);

// Fills out (rows * columns integers) from a 4-channel matrix: bytes b0..b3 of a pixel give
// b3 << 24 | b0 << 16 | b1 << 8 | b2, so a BGRA pixel becomes 0xAABBGGRR.
void matToArgbInts(const cv::Mat& matrix, std::uint32_t* out);

// Reads and decodes a PNG or JPEG file (told apart by content) with the decode flags of
// png_codec.h (OpenCV's IMREAD_ values); empty on any failure.
cv::Mat iw_imread(const std::string& path, int flags);
// Encodes by the path's extension (".png", also for a path without one, with the effort given;
// ".jpg", ".jpeg") and writes the file.
bool iw_imwrite(const std::string& path, const cv::Mat& matrix, PngEffort effort = PngEffort::Compact);

// Rotates input counter-clockwise by angle degrees into output: padded to the diagonal,
// rotated about the centre (bilinear, border 0), then the region of the rotated size. Angle 0
// copies. False for an empty input.
bool warpAffineRotate(const cv::Mat& input, cv::Mat& output, float angle);

}  // namespace notecore
