/*
 * Converts between matrices and PNG streams in memory through libpng's simplified png_image
 * interface. Encoding takes 8 bit matrices of one, three or four channels, and decoding yields 8
 * bit grey, BGR or BGRA according to the flags and the stored format. Failure shows as false or as
 * an empty matrix.
 */
#include "morvo_draw_and_recg/include/tools/png_codec.h"

#include <png.h>

namespace notecore {
namespace {

int channelsOf(png_uint_32 format) { return static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(format)); }

// The two flags outrank the stored format. Otherwise alpha is tested before colour, so grey with
// alpha becomes four channel BGRA.
png_uint_32 formatToRead(png_uint_32 stored, int flags) {
    if (flags == kReadGrayscale) return PNG_FORMAT_GRAY;
    if (flags == kReadColor) return PNG_FORMAT_BGR;
    if (stored & PNG_FORMAT_FLAG_ALPHA) return PNG_FORMAT_BGRA;
    return (stored & PNG_FORMAT_FLAG_COLOR) ? PNG_FORMAT_BGR : PNG_FORMAT_GRAY;
}

}  // namespace

bool encodePng(const cv::Mat& matrix, std::vector<unsigned char>& bytes, PngEffort effort) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(matrix.cols);
    image.height = static_cast<png_uint_32>(matrix.rows);
    if (effort == PngEffort::Quick) image.flags = PNG_IMAGE_FLAG_FAST;
    switch (matrix.type()) {
    case CV_8UC1: image.format = PNG_FORMAT_GRAY; break;
    case CV_8UC3: image.format = PNG_FORMAT_BGR; break;
    case CV_8UC4: image.format = PNG_FORMAT_BGRA; break;
    // An unsupported type leaves the caller's bytes untouched, whereas a failed write empties
    // them.
    default: return false;
    }
    // The stride counts components, which equal bytes at 8 bits, so a region of a wider matrix
    // encodes correctly too.
    const auto rowStride = static_cast<png_int_32>(matrix.step[0]);
    // Compressed once into a buffer of the largest size the stream can have (asking libpng for
    // the exact size first would compress the picture twice).
    bytes.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
    // Goes in as the buffer's capacity and comes back as the length written, to which the buffer
    // is then trimmed.
    png_alloc_size_t size = bytes.size();
    const bool written = png_image_write_to_memory(&image, bytes.data(), &size, 0, matrix.data, rowStride, nullptr);
    bytes.resize(written ? size : 0);
    return written;
}

cv::Mat decodePng(const std::vector<unsigned char>& bytes, int flags) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = formatToRead(image.format, flags);
    cv::Mat matrix(static_cast<int>(image.height), static_cast<int>(image.width), CV_8UC(channelsOf(image.format)));
    if (!png_image_finish_read(&image, nullptr, matrix.data, static_cast<png_int_32>(matrix.step[0]), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return matrix;
}

}  // namespace notecore
