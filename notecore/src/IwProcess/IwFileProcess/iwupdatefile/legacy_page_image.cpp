#include "IwProcess/IwFileProcess/iwupdatefile/legacy_page_image.h"

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

#include <opencv2/core.hpp>

#include <cstdlib>
#include <memory>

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

int legacyLayerToRle(const unsigned char* packed, std::size_t packedLength, std::vector<unsigned char>& pixels,
                     std::vector<unsigned char>& rle) {
    pixels.resize(kPixelBytes);
    if (uncompressLayerData(pixels.data(), pixels.size(), packed, packedLength) != 0) {
        NOTE_LOG(ERROR) << "uncompress error:";
        return 9;
    }
    const cv::Mat portrait = legacyPageToPortrait(pixels.data());
    unsigned char* coded = nullptr;
    std::uint64_t codedLength = 0;
    if (!compresseDataByRLE(portrait.ptr<unsigned char>(), portrait.total(), &coded, codedLength)) {
        NOTE_LOG(ERROR) << "compresseDataByRLE failed";
        return 10;
    }
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(coded, &std::free);
    rle.assign(owned.get(), owned.get() + codedLength);
    return 0;
}

}  // namespace notecore::legacy
