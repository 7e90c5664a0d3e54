// The palettes from 8-bit layer pixels to 32-bit colours (0xAARRGGBB).

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/pixel_blend.h"

#include <opencv2/core/utility.hpp>

#include <array>
#include <cstring>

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

const Palette& markPalette(std::int32_t colorType) {
    return colorType == 0 ? kMarkBluePalette : colorType == 1 ? kMarkRedPalette : kMarkBlackPalette;
}

// picture over the layer's palette colours, into picture, one pixel at a time.
bool overlayOn(cv::Mat& picture, const cv::Mat& grey, const Palette& palette) {
    if (picture.type() != CV_8UC4 || grey.type() != CV_8UC1 || picture.size() != grey.size()) {
        NOTE_LOG(ERROR) << "overlay on layer needs an 8UC4 picture over an 8UC1 layer of its size";
        return false;
    }
    try {
        cv::parallel_for_(cv::Range(0, grey.rows), [&](const cv::Range& rows) {
            for (int row = rows.start; row < rows.end; ++row) {
                const unsigned char* in = grey.ptr<unsigned char>(row);
                unsigned char* out = picture.ptr<unsigned char>(row);
                for (int column = 0; column < grey.cols; ++column) {
                    unsigned char under[4];
                    std::memcpy(under, &palette[in[column]], sizeof under);
                    blend::pixel(out + 4 * column, under, out + 4 * column);
                }
            }
        });
        return true;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "overlay on layer failed: " << error.what();
        return false;
    }
}

}  // namespace

cv::Mat convertTo32BitMatForMark(const cv::Mat& grey, std::int32_t colorType) {
    NOTE_LOG(INFO) << "convertTo32BitMatForMark color_type: " << colorType;
    return convert(grey, markPalette(colorType));
}

cv::Mat convertTo32BitMatForLayer(const cv::Mat& grey) { return convert(grey, kLayerPalette); }

cv::Mat convertTo32BitMatForNote(const cv::Mat& grey) { return convert(grey, kNotePalette); }

bool overlayOnLayer(cv::Mat& picture, const cv::Mat& grey) { return overlayOn(picture, grey, kLayerPalette); }

bool overlayOnMarkLayer(cv::Mat& picture, const cv::Mat& grey, std::int32_t colorType) {
    return overlayOn(picture, grey, markPalette(colorType));
}

}  // namespace notecore
