/*
 * Decodes a PNG held in memory into a matrix that keeps the stored 16 bit depth, or 8 bits for
 * anything shallower, with colour in BGR order. The signature is checked first, then the header
 * step registers the pixel conversions and reports the resulting layout. The matrix is allocated
 * from that layout, and the row step decodes straight into its memory. A failure in either step
 * ends in an empty matrix.
 */
#include "morvo_draw_and_recg/include/tools/png_as_stored.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace notecore {
namespace {

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap. With 100 bytes and 90
    // consumed, a request for 12 exceeds the remaining 10 and png_error jumps away before the
    // copy.
    if (length > reader->size - reader->at) png_error(png, "read past the end of the bytes");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    int bitDepth = 0;
};

// libpng reports errors by longjmp: the two guarded steps hold no object with a destructor.
bool readHeader(png_structp png, png_infop info, Layout& layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_swap(png);  // to the host's byte order
    png_set_bgr(png);
    // Must follow the conversions above: only then do the channel count and depth describe the
    // converted rows. A palette picture with transparency then reports 4 channels, not 1.
    png_read_update_info(png, info);
    layout = {png_get_image_width(png, info), png_get_image_height(png, info), png_get_channels(png, info),
              png_get_bit_depth(png, info)};
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    // A fresh jump target is needed here, because the one set in readHeader died when that
    // function returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

cv::Mat decodePngAsStored(const unsigned char* bytes, std::size_t size) {
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    MemoryReader reader{bytes, size, 0};
    Layout layout;
    cv::Mat image;
    std::vector<png_bytep> rows;
    if (info) {
        png_set_read_fn(png, &reader, readFromMemory);
        if (readHeader(png, info, layout) && layout.channels >= 1 && layout.channels <= 4) {
            image.create(static_cast<int>(layout.height), static_cast<int>(layout.width),
                         CV_MAKETYPE(layout.bitDepth == 16 ? CV_16U : CV_8U, layout.channels));
            // The row pointers lead into the matrix itself, so it must not be reallocated before
            // the rows are read.
            for (int row = 0; row < image.rows; ++row) rows.push_back(image.ptr(row));
            if (!readRows(png, rows.data())) image.release();
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return image;
}

}  // namespace notecore
