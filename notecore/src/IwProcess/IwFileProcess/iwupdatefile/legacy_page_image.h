#pragma once
// The page bitmap of a legacy file: a landscape page of 1404 rows by 1888 16-bit pixels, which
// becomes the 1404 x 1872 portrait main layer of a current file.

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace notecore::legacy {

inline constexpr int kRows = 1404;     // rows of the landscape page
inline constexpr int kColumns = 1888;  // 16-bit pixels a row
inline constexpr std::size_t kPixelBytes = static_cast<std::size_t>(kRows) * kColumns * 2;
inline constexpr int kPortraitRows = 1872;  // rows kept of the turned page

// The layer code of a legacy pixel value: black 0, the two greys 157 and 201, white 255 for
// every other value.
std::uint8_t legacyPixelCode(std::uint16_t value);

// Maps every pixel of the page (kPixelBytes bytes, little-endian values) to its layer code,
// turns the page a quarter turn clockwise without interpolation (the codes are not
// intensities) and keeps the top kPortraitRows rows: legacy row r, column c lands at portrait
// row c, column kRows - 1 - r. The result is a continuous 8-bit image of 1872 x 1404.
cv::Mat legacyPageToPortrait(const unsigned char* pixels);

// One page's zlib stream to the RLE stream of its portrait main layer. pixels is the caller's
// work buffer, sized and refilled on every call, so each page has the full room again. 0, 9
// (logged "uncompress error:") or 10 (logged "compresseDataByRLE failed").
int legacyLayerToRle(const unsigned char* packed, std::size_t packedLength, std::vector<unsigned char>& pixels,
                     std::vector<unsigned char>& rle);

}  // namespace notecore::legacy
