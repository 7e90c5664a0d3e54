// Matrix headers over raw image buffers and raw image records over matrices.

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "log/note_log.h"

namespace notecore {

// The result borrows the image's pixels, so the image must outlive it unless the caller clones.
// Rows are taken as packed: width 100 at depth 4 gives a step of 400 bytes.
cv::Mat cimage2Mat(const CIMAGE* image) {
    if (!image || !image->p) {
        NOTE_LOG(ERROR) << "cimage p is null, return" << (image ? 0 : 1);
        return {};
    }
    int type = 0;
    switch (image->depth) {
    case 1: type = CV_8UC1; break;
    case 3: type = CV_8UC3; break;
    case 4: type = CV_8UC4; break;
    default:
        NOTE_LOG(ERROR) << "cimage  depth is not 1 or 3 or 4, depth is " << static_cast<int>(image->depth);
        return {};
    }
    return cv::Mat(image->height, image->width, type, image->p, static_cast<std::size_t>(image->width) * image->depth);
}

// The record borrows the matrix's memory and describes one byte per pixel with no row padding, so
// it suits continuous CV_8UC1 matrices whose sides fit 16 bits.
CIMAGE Mat2Cimage(const cv::Mat& matrix) {
    CIMAGE image{};
    image.width = static_cast<std::int16_t>(matrix.cols);
    image.height = static_cast<std::int16_t>(matrix.rows);
    image.lineBytes = static_cast<std::int16_t>(matrix.cols);
    image.p = matrix.data;
    image.depth = 1;
    return image;
}

cv::Mat pointer2Mat(unsigned char* bytes, std::int32_t width, std::int32_t height) {
    return cv::Mat(height, width, CV_8UC1, bytes);
}

// For rows that lie rowStep bytes apart; the overload above takes them as packed.
cv::Mat pointer2Mat(unsigned char* bytes, std::int32_t width, std::int32_t height, std::size_t rowStep) {
    return cv::Mat(height, width, CV_8UC1, bytes, rowStep);
}

}  // namespace notecore
