// The palettes from 8-bit layer pixels to 32-bit colours (0xAARRGGBB).

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "log/note_log.h"

#include <opencv2/core/utility.hpp>

#include <array>

namespace notecore {
namespace {

using Palette = std::array<std::uint32_t, 256>;

constexpr std::uint32_t kNearBlack = 0xFF010101;
constexpr std::uint32_t kNearWhite = 0xFFFEFEFE;

constexpr std::uint32_t alphaOf(std::uint32_t value) { return (255 - value) << 24; }
constexpr std::uint32_t opaqueGrey(std::uint32_t value) { return 0xFF000000 | value * 0x010101; }

// Black (or tint) with opacity 255 - v for v below 254, near-white 254, transparent 255.
constexpr Palette tintedPalette(std::uint32_t tint, bool nearBlackInk) {
    Palette palette{};
    for (std::uint32_t value = 0; value < 254; ++value) palette[value] = alphaOf(value) | tint;
    if (nearBlackInk) palette[0] = palette[1] = kNearBlack;
    palette[254] = kNearWhite;
    palette[255] = 0;
    return palette;
}

// The mark palette of other colour types, with the greys of layers opaque.
constexpr Palette kLayerPalette = [] {
    Palette palette = tintedPalette(0, true);
    for (const std::uint32_t grey : {0x9Du, 0x9Eu, 0xC9u, 0xCAu}) palette[grey] = opaqueGrey(grey);
    return palette;
}();

constexpr Palette kNotePalette = [] {
    Palette palette{};
    for (std::uint32_t value = 0; value < 256; ++value) palette[value] = opaqueGrey(value);
    palette[0] = palette[1] = kNearBlack;
    return palette;
}();

constexpr Palette kMarkBluePalette = tintedPalette(0x0000FF, false);
constexpr Palette kMarkRedPalette = tintedPalette(0xFF0000, false);
constexpr Palette kMarkBlackPalette = tintedPalette(0, true);

cv::Mat convert(const cv::Mat& grey, const Palette& palette) {
    if (grey.empty() || grey.type() != CV_8UC1) {
        NOTE_LOG(ERROR) << "Input image must be a non-empty grayscale image (CV_8UC1)";
        return {};
    }
    try {
        cv::Mat colour(grey.rows, grey.cols, CV_8UC4);
        cv::parallel_for_(cv::Range(0, grey.rows), [&](const cv::Range& rows) {
            for (int row = rows.start; row < rows.end; ++row) {
                const unsigned char* in = grey.ptr<unsigned char>(row);
                auto* out = colour.ptr<std::uint32_t>(row);
                for (int column = 0; column < grey.cols; ++column) out[column] = palette[in[column]];
            }
        });
        return colour;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "palette conversion failed: " << error.what();
        return {};
    }
}

}  // namespace

cv::Mat convertTo32BitMatForMark(const cv::Mat& grey, std::int32_t colorType) {
    NOTE_LOG(INFO) << "convertTo32BitMatForMark color_type: " << colorType;
    const Palette& palette = colorType == 0 ? kMarkBluePalette : colorType == 1 ? kMarkRedPalette : kMarkBlackPalette;
    return convert(grey, palette);
}

cv::Mat convertTo32BitMatForLayer(const cv::Mat& grey) { return convert(grey, kLayerPalette); }

cv::Mat convertTo32BitMatForNote(const cv::Mat& grey) { return convert(grey, kNotePalette); }

}  // namespace notecore
