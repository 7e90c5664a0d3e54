#pragma once
// Shrinking a picture by area averaging: every target pixel is the mean of the source area it
// covers, partly covered pixels weighted by their share, as OpenCV's INTER_AREA computes it for
// shrinking (results agree up to rounding). OpenCV's general path for ratios that are not whole
// numbers takes about as long as a page render for one 1404 x 1872 picture; this one computes
// each source row's horizontal sums once and runs the target rows in parallel.

#include <opencv2/core.hpp>

namespace notecore {

// An 8-bit picture of any channel count resized to size, which is not larger than the picture
// either way; other resizes (and other depths) go to cv::resize with INTER_AREA.
void resizeArea(const cv::Mat& source, cv::Mat& target, cv::Size size);

}  // namespace notecore
