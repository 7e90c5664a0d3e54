// Merging and compositing colour matrices, and handing their pixels out as integers.

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "log/note_clock.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/pixel_blend.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace notecore {
namespace {

constexpr unsigned char kTransparent = 255;

bool sameSizeOperands(const cv::Mat& source, const cv::Mat& destination) {
    if (source.empty()) {
        NOTE_LOG(ERROR) << "srcMat empty";
        return false;
    }
    if (destination.empty()) {
        NOTE_LOG(ERROR) << "destMat empty";
        return false;
    }
    if (source.rows != destination.rows || source.cols != destination.cols) {
        NOTE_LOG(ERROR) << "diff row or col";
        NOTE_LOG(ERROR) << "srcMat row:" << source.rows << " col:" << source.cols;
        NOTE_LOG(ERROR) << "destMat row:" << destination.rows << " col:" << destination.cols;
        return false;
    }
    return true;
}

// Whether the count pixels from fg (an even count) are all transparent (alpha 0).
template <int count>
bool allTransparent(const unsigned char* fg) {
    constexpr std::uint64_t kTwoAlphas = 0xFF000000FF000000ULL;
    std::uint64_t alphas = 0;
    for (int pair = 0; pair < count / 2; ++pair) {
        std::uint64_t two;
        std::memcpy(&two, fg + 8 * pair, sizeof two);
        alphas |= two;
    }
    return (alphas & kTwoAlphas) == 0;
}

// One row of the composite. Into the background, transparent foreground pixels change
// nothing, so runs of them (most of a page's layer) are passed over sixteen pixels (a cache
// line) at a time, and within the other runs four at a time; the rest is blended four pixels
// at a time.
void blendRow(const unsigned char* fg, const unsigned char* bg, unsigned char* out, int columns) {
    constexpr int kRun = 16;
    constexpr int kGroup = 4;
    const bool intoBackground = out == bg;
    int column = 0;
    for (; column + kRun <= columns; column += kRun) {
        if (intoBackground && allTransparent<kRun>(fg + 4 * column)) continue;
        for (int group = column; group < column + kRun; group += kGroup) {
            if (intoBackground && allTransparent<kGroup>(fg + 4 * group)) continue;
            blend::fourPixels(fg + 4 * group, bg + 4 * group, out + 4 * group);
        }
    }
    blend::pixels(fg + 4 * column, bg + 4 * column, out + 4 * column, columns - column);
}

// Bytes B, G, R, A read as a little-endian word are 0xAARRGGBB; the integer is 0xAABBGGRR, so
// red and blue change places.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint32_t argbOf(std::uint32_t bgra) {
    return (bgra & 0xFF00FF00u) | (bgra >> 16 & 0xFFu) | (bgra & 0xFFu) << 16;
}

void argbPixel(const unsigned char* in, std::uint32_t* out) {
    std::uint32_t bgra;
    std::memcpy(&bgra, in, sizeof bgra);
    *out = argbOf(bgra);
}

void argbRow(const unsigned char* in, std::uint32_t* out, int count) {
    int column = 0;
#if defined(__SSE2__)
    // Four pixels at a time, the same masks and shifts in 32-bit lanes. The integers go to a
    // fresh buffer that the caller reads later, so they are stored past the cache, which spares
    // reading the buffer's lines in before they are written.
    for (; column < count && reinterpret_cast<std::uintptr_t>(out + column) % 16 != 0; ++column)
        argbPixel(in + 4 * column, out + column);
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; column + 4 <= count; column += 4) {
        const __m128i bgra = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * column));
        const __m128i red = _mm_and_si128(_mm_srli_epi32(bgra, 16), low);
        const __m128i blue = _mm_slli_epi32(_mm_and_si128(bgra, low), 16);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + column),
                         _mm_or_si128(_mm_and_si128(bgra, keep), _mm_or_si128(red, blue)));
    }
#endif
    for (; column < count; ++column) argbPixel(in + 4 * column, out + column);
}

enum class Into { Background, Foreground };

bool overlay(const cv::Mat& foreground, const cv::Mat& background, cv::Mat& result, Into into, const char* label) {
    const WallTime start = noteClock().now();
    if (background.type() != CV_8UC4 || foreground.type() != CV_8UC4) {
        NOTE_LOG(ERROR) << label << " check failed: background.type() == CV_8UC4 && foreground.type() == CV_8UC4";
        return false;
    }
    const int rows = std::min(foreground.rows, background.rows);
    const int columns = std::min(foreground.cols, background.cols);
    try {
        cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range& range) {
            for (int row = range.start; row < range.end; ++row) {
                const unsigned char* fg = foreground.ptr<unsigned char>(row);
                const unsigned char* bg = background.ptr<unsigned char>(row);
                unsigned char* out = result.ptr<unsigned char>(row);
                blendRow(fg, bg, out, columns);
            }
        });
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << label << " failed: " << error.what();
        return false;
    }
    NOTE_LOG(INFO) << log::costTime(into == Into::Background ? "overlayImage_back End.//////////" : "overlayImage_fore End.//////////", start);
    return true;
}

// Writes every source value other than 255 into the destination's channels (alpha 255).
void copyGreyValues(const cv::Mat& source, cv::Mat& destination) {
    const int channels = destination.channels();
    for (int row = 0; row < source.rows; ++row) {
        const unsigned char* in = source.ptr<unsigned char>(row);
        unsigned char* out = destination.ptr<unsigned char>(row);
        for (int column = 0; column < source.cols; ++column) {
            const unsigned char value = in[column];
            if (value == kTransparent) continue;
            unsigned char* pixel = out + column * channels;
            for (int channel = 0; channel < std::min(channels, 3); ++channel) pixel[channel] = value;
            if (channels == 4) pixel[3] = 255;
        }
    }
}

bool compositeColourSource(const cv::Mat& source, cv::Mat& destination) {
    NOTE_LOG(INFO) << "srcMat CV_8UC4";
    if (destination.depth() != CV_8U) {
        NOTE_LOG(ERROR) << "unexpected mat type " << destination.type();
        return false;
    }
    cv::Mat base;
    if (destination.type() == CV_8UC3) {
        NOTE_LOG(INFO) << "destMat CV_8UC3";
        cv::cvtColor(destination, base, cv::COLOR_BGR2BGRA);
    } else if (destination.type() == CV_8UC4) {
        NOTE_LOG(INFO) << "destMat CV_8UC4";
        base = destination;
    } else {
        NOTE_LOG(INFO) << "destMat CV_8UC1";
        cv::cvtColor(destination, base, cv::COLOR_GRAY2BGRA);
    }
    if (!overlayImage_back(source, base)) return false;
    destination = base;
    return true;
}

}  // namespace

bool copyMat(const cv::Mat& source, cv::Mat& destination) {
    if (!sameSizeOperands(source, destination)) return false;
    try {
        if (source.type() == CV_8UC1) {
            if (destination.depth() != CV_8U) {
                NOTE_LOG(ERROR) << "unexpected mat type " << destination.type();
                return false;
            }
            copyGreyValues(source, destination);
            return true;
        }
        if (source.type() == CV_8UC4) return compositeColourSource(source, destination);
        NOTE_LOG(ERROR) << "unsupport mat type";
        return false;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "copyMat failed: " << error.what();
        return false;
    }
}

bool copyNonTransparentPixels(const cv::Mat& source, cv::Mat& destination) {
    if (!sameSizeOperands(source, destination)) return false;
    if (source.elemSize() != 4 || destination.elemSize() != 4) {
        NOTE_LOG(ERROR) << "unsupport mat type";
        return false;
    }
    for (int row = 0; row < source.rows; ++row) {
        const auto* in = source.ptr<std::uint32_t>(row);
        auto* out = destination.ptr<std::uint32_t>(row);
        for (int column = 0; column < source.cols; ++column) {
            if (in[column] > 0x00FFFFFFu) out[column] = in[column];
        }
    }
    return true;
}

bool overlayImage_back(const cv::Mat& foreground, cv::Mat& background) {
    return overlay(foreground, background, background, Into::Background, "overlayImage_back");
}

bool overlayImage_fore(cv::Mat& foreground, const cv::Mat& background) {
    return overlay(foreground, background, foreground, Into::Foreground, "overlayImage_fore");
}

void matToArgbInts(const cv::Mat& matrix, std::uint32_t* out) {
    if (matrix.empty() || matrix.channels() != 4 || matrix.depth() != CV_8U || !out) {
        NOTE_LOG(ERROR) << "matToArgbInts needs a non-empty 8-bit 4-channel matrix";
        return;
    }
    for (int row = 0; row < matrix.rows; ++row)
        argbRow(matrix.ptr<unsigned char>(row), out + static_cast<std::size_t>(row) * matrix.cols, matrix.cols);
#if defined(__SSE2__)
    _mm_sfence();  // the streamed stores are seen by every thread before the buffer is handed on
#endif
}

}  // namespace notecore
