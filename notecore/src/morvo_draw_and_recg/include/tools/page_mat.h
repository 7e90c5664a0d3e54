#pragma once
// Matrices whose pixels are the thread's page buffers (iwgenericsfunction/page_buffers.h), for
// the page-sized pictures of a render: released, their pixels serve the next render on the
// thread instead of going back to the C heap.

#include <opencv2/core.hpp>

namespace notecore {

// A new matrix of the size and type (pixels not set); cv::Exception as Mat::create.
cv::Mat newPageMat(int rows, int columns, int type);
inline cv::Mat newPageMat(cv::Size size, int type) { return newPageMat(size.height, size.width, type); }

// The allocator behind newPageMat, to set on an output matrix before OpenCV creates it.
cv::MatAllocator* pageMatAllocator();

}  // namespace notecore
