#pragma once
// The image records the picture and background exports hand out: pixels from malloc as
// 0xAABBGGRR integers (bytes R, G, B, A) made from an 8-bit BGRA picture, optionally scaled
// with area interpolation first. An allocation failure throws std::bad_alloc.

#include "notecore/notecore.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <optional>

namespace notecore {

// Null pointers, width and height 0, status 0.
inline CNoteImage emptyImageRecord() { return CNoteImage{}; }

// columns x ratio and rows x ratio, each a 32-bit float product truncated towards zero; none,
// after "ratio error", when a side would be below one pixel.
std::optional<cv::Size> scaledSize(cv::Size size, float ratio);
// picture resized to size with area interpolation (a copy-free view when it is that size).
cv::Mat resizedArea(const cv::Mat& picture, cv::Size size);

// The BGRA picture as a record of its size with the status.
CNoteImage imageRecordOf(const cv::Mat& picture, std::int32_t status);
// The BGRA picture scaled by ratio as a record with status 1; the empty record for a ratio that
// scaledSize refuses.
CNoteImage scaledImageRecord(const cv::Mat& picture, float ratio);

}  // namespace notecore
