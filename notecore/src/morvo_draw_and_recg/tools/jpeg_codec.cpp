/*
 * Turns matrices into JPEG bytes and back in memory through libjpeg. The public functions deal
 * with matrices and vectors, while compressRows and decompressRows make the codec calls and pass
 * plain malloc'd buffers back, which the public functions copy from and then free. A codec error
 * is logged and jumps back into the helper that made the call, which destroys the codec and
 * returns false. Callers see that as false or an empty matrix.
 */
#include "morvo_draw_and_recg/include/tools/jpeg_codec.h"

#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/png_codec.h"

#include <opencv2/imgproc.hpp>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace notecore {
namespace {

// Pictures above this many pixels are refused before a buffer is sized for them.
constexpr unsigned long long kMaxPixels = 1ULL << 28;

// The manager must stay the first member: the codec holds a pointer to it alone, and logAndJump
// casts that pointer back to the whole struct to reach the jump buffer.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process. This one
// resumes at the setjmp of the running helper, which then sees 1.
void logAndJump(j_common_ptr codec) {
    char text[JMSG_LENGTH_MAX];
    (*codec->err->format_message)(codec, text);
    NOTE_LOG(ERROR) << "jpeg codec error:" << text;
    std::longjmp(reinterpret_cast<JumpingErrors*>(codec->err)->jump, 1);
}

// The codec calls of the two directions, with nothing but plain C data in their frames, so the
// jump out of the codec skips no destructor.
bool compressRows(const unsigned char* pixels, int width, int height, int components, unsigned char** out,
                  unsigned long* outSize) {
    jpeg_compress_struct codec{};
    JumpingErrors errors{};
    codec.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = logAndJump;
    // setjmp yields 0 when first passed and 1 after an error. It has to precede
    // jpeg_create_compress, since any codec call from there on may jump.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&codec);
        return false;
    }
    jpeg_create_compress(&codec);
    // With *out null and *outSize 0 the library allocates the buffer itself and enlarges it as
    // needed; the caller frees it.
    jpeg_mem_dest(&codec, out, outSize);
    codec.image_width = static_cast<JDIMENSION>(width);
    codec.image_height = static_cast<JDIMENSION>(height);
    codec.input_components = components;
    // JCS_EXT_BGR takes OpenCV's channel order as it is, so no swap is needed. The colour space
    // must be set before jpeg_set_defaults, which derives its settings from it.
    codec.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 95, TRUE);
    jpeg_start_compress(&codec, TRUE);
    const std::size_t rowBytes = std::size_t(width) * std::size_t(components);
    while (codec.next_scanline < codec.image_height) {
        // Rows must lie without gaps: at width 100 with 3 components a row is 300 bytes, so
        // scanline 2 starts at byte 600. The library advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<unsigned char*>(pixels + std::size_t(codec.next_scanline) * rowBytes);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return true;
}

// Rows are packed without padding. The pixels come from malloc and belong to the caller, even when
// decompressRows returns false.
struct DecodedRows {
    unsigned char* pixels;
    int width;
    int height;
    int components;
};

bool decompressRows(const unsigned char* bytes, unsigned long size, bool grey, DecodedRows* out) {
    jpeg_decompress_struct codec{};
    JumpingErrors errors{};
    codec.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = logAndJump;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, bytes, size);
    jpeg_read_header(&codec, TRUE);
    // Reading the header sets a default output colour space, so this choice must follow it and
    // precede jpeg_start_decompress. A grey file stays at one component even when colour is asked
    // for.
    codec.out_color_space = grey || codec.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // The limit is 268435456 pixels: 16384 x 16384 is exactly that and passes, 65500 x 65500 is
    // refused.
    if (static_cast<unsigned long long>(codec.image_width) * codec.image_height > kMaxPixels) {
        NOTE_LOG(ERROR) << "jpeg too large:" << codec.image_width << "x" << codec.image_height;
        jpeg_destroy_decompress(&codec);
        return false;
    }
    jpeg_start_decompress(&codec);
    const std::size_t rowBytes = std::size_t(codec.output_width) * std::size_t(codec.output_components);
    // The pointer goes into *out before any scanline is read, so a jump in mid-picture still
    // leaves the caller the buffer to free.
    out->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * codec.output_height));
    if (out->pixels == nullptr) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    out->width = static_cast<int>(codec.output_width);
    out->height = static_cast<int>(codec.output_height);
    out->components = codec.output_components;
    while (codec.output_scanline < codec.output_height) {
        JSAMPROW row = out->pixels + std::size_t(codec.output_scanline) * rowBytes;
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return true;
}

}  // namespace

bool looksLikeJpeg(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool encodeJpeg(const cv::Mat& matrix, std::vector<unsigned char>& bytes) {
    cv::Mat source;
    switch (matrix.type()) {
    case CV_8UC1:
    // compressRows steps by width times components, so a matrix with gaps between its rows is
    // cloned into a packed one.
    case CV_8UC3: source = matrix.isContinuous() ? matrix : matrix.clone(); break;
    case CV_8UC4: cv::cvtColor(matrix, source, cv::COLOR_BGRA2BGR); break;
    default: return false;
    }
    if (source.empty()) return false;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool encoded = compressRows(source.data, source.cols, source.rows, source.channels(), &out, &outSize);
    if (encoded) bytes.assign(out, out + outSize);
    std::free(out);
    return encoded && !bytes.empty();
}

cv::Mat decodeJpeg(const std::vector<unsigned char>& bytes, int flags) {
    if (!looksLikeJpeg(bytes)) return {};
    // Null pixels make the free below harmless when decoding fails before the buffer exists.
    DecodedRows rows{nullptr, 0, 0, 0};
    const bool decoded = decompressRows(bytes.data(), static_cast<unsigned long>(bytes.size()),
                                        flags == kReadGrayscale, &rows);
    cv::Mat picture;
    // The matrix built on rows.pixels only borrows them; the clone owns its copy, which is what
    // lets the buffer be freed afterwards.
    if (decoded && (rows.components == 1 || rows.components == 3))
        picture = cv::Mat(rows.height, rows.width, rows.components == 1 ? CV_8UC1 : CV_8UC3, rows.pixels).clone();
    std::free(rows.pixels);
    return picture;
}

}  // namespace notecore
