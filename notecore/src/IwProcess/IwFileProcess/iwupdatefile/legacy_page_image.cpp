#include "IwProcess/IwFileProcess/iwupdatefile/legacy_page_image.h"

#include <opencv2/core.hpp>

namespace notecore::legacy {

std::uint8_t legacyPixelCode(std::uint16_t value) {
    switch (value) {
    case 0: return 0;
    case 0xE1E2: return 201;
    case 0x2104: return 157;
    default: return 255;
    }
}

cv::Mat legacyPageToPortrait(const unsigned char* pixels) {
    cv::Mat landscape(kRows, kColumns, CV_8UC1);
    unsigned char* codes = landscape.ptr<unsigned char>();
    const std::size_t count = static_cast<std::size_t>(kRows) * kColumns;
    for (std::size_t i = 0; i < count; ++i) {
        codes[i] = legacyPixelCode(static_cast<std::uint16_t>(pixels[2 * i] | (pixels[2 * i + 1] << 8)));
    }
    cv::Mat turned;
    cv::rotate(landscape, turned, cv::ROTATE_90_CLOCKWISE);
    // A range of whole rows of a continuous image is continuous itself.
    return turned.rowRange(0, kPortraitRows);
}

}  // namespace notecore::legacy
