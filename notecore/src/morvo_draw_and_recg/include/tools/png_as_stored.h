#pragma once
// PNG bytes decoded as stored: 8 or 16 bits per channel, grey, grey with alpha, BGR or BGRA
// (palettes and transparency chunks expanded), as a page's user style needs them.

#include <opencv2/core.hpp>

#include <cstddef>

namespace notecore {

// The image, CV_8U or CV_16U with 1 to 4 channels; empty when the bytes are no PNG.
cv::Mat decodePngAsStored(const unsigned char* bytes, std::size_t size);

}  // namespace notecore
