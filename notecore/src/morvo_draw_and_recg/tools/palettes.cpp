// The palettes from 8-bit layer pixels to 32-bit colours (0xAARRGGBB).

#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/page_mat.h"
#include "morvo_draw_and_recg/include/tools/pixel_blend.h"

#include <opencv2/core/utility.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace notecore {
namespace {

using Palette = std::array<std::uint32_t, 256>;

constexpr std::uint32_t kNearBlack = 0xFF010101;
constexpr std::uint32_t kNearWhite = 0xFFFEFEFE;

constexpr std::uint32_t alphaOf(std::uint32_t value) { return (255 - value) << 24; }
constexpr std::uint32_t opaqueGrey(std::uint32_t value) { return 0xFF000000 | value * 0x010101; }

// Black (or tint) with opacity 255 - v for v below 254, near-white 254, transparent 255.
constexpr Palette tintedPalette(std::uint32_t tint, bool nearBlackInk) {
    Palette palette{};
    for (std::uint32_t value = 0; value < 254; ++value) palette[value] = alphaOf(value) | tint;
    if (nearBlackInk) palette[0] = palette[1] = kNearBlack;
    palette[254] = kNearWhite;
    palette[255] = 0;
    return palette;
}

// The mark palette of other colour types, with the greys of layers opaque.
constexpr Palette kLayerPalette = [] {
    Palette palette = tintedPalette(0, true);
    for (const std::uint32_t grey : {0x9Du, 0x9Eu, 0xC9u, 0xCAu}) palette[grey] = opaqueGrey(grey);
    return palette;
}();

constexpr Palette kNotePalette = [] {
    Palette palette{};
    for (std::uint32_t value = 0; value < 256; ++value) palette[value] = opaqueGrey(value);
    palette[0] = palette[1] = kNearBlack;
    return palette;
}();

constexpr Palette kMarkBluePalette = tintedPalette(0x0000FF, false);
constexpr Palette kMarkRedPalette = tintedPalette(0xFF0000, false);
constexpr Palette kMarkBlackPalette = tintedPalette(0, true);

// The note palette computed rather than looked up, so that its conversion goes in vector lanes
// (a table lookup per pixel does not): the value's opaque grey, 0 raised to 1.
constexpr std::uint32_t noteColour(std::uint32_t value) {
    const std::uint32_t grey = value < 1 ? 1 : value;
    return 0xFF000000 | grey | grey << 8 | grey << 16;
}
static_assert([] {
    for (std::uint32_t value = 0; value < 256; ++value)
        if (noteColour(value) != kNotePalette[value]) return false;
    return true;
}());

void noteRow(const unsigned char* __restrict in, std::uint32_t* __restrict out, int count) {
    int column = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time, the bytes of each colour interleaved from the grey and an
    // opaque alpha: grey, grey, then grey, alpha.
    const __m128i one = _mm_set1_epi8(1);
    const __m128i opaque = _mm_set1_epi8(-1);
    for (; column + 16 <= count; column += 16) {
        const __m128i grey = _mm_max_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + column)), one);
        const __m128i twiceLow = _mm_unpacklo_epi8(grey, grey);
        const __m128i twiceHigh = _mm_unpackhi_epi8(grey, grey);
        const __m128i alphaLow = _mm_unpacklo_epi8(grey, opaque);
        const __m128i alphaHigh = _mm_unpackhi_epi8(grey, opaque);
        auto* const pixels = reinterpret_cast<__m128i*>(out + column);
        _mm_storeu_si128(pixels, _mm_unpacklo_epi16(twiceLow, alphaLow));
        _mm_storeu_si128(pixels + 1, _mm_unpackhi_epi16(twiceLow, alphaLow));
        _mm_storeu_si128(pixels + 2, _mm_unpacklo_epi16(twiceHigh, alphaHigh));
        _mm_storeu_si128(pixels + 3, _mm_unpackhi_epi16(twiceHigh, alphaHigh));
    }
#endif
    for (; column < count; ++column) out[column] = noteColour(in[column]);
}

// An 8UC1 matrix into a new 8UC4 one, convertRow(in, out, columns) colouring each row.
template <typename ConvertRow>
cv::Mat convertRows(const cv::Mat& grey, ConvertRow convertRow) {
    if (grey.empty() || grey.type() != CV_8UC1) {
        NOTE_LOG(ERROR) << "Input image must be a non-empty grayscale image (CV_8UC1)";
        return {};
    }
    try {
        cv::Mat colour = newPageMat(grey.rows, grey.cols, CV_8UC4);
        cv::parallel_for_(cv::Range(0, grey.rows), [&](const cv::Range& rows) {
            for (int row = rows.start; row < rows.end; ++row)
                convertRow(grey.ptr<unsigned char>(row), colour.ptr<std::uint32_t>(row), grey.cols);
        });
        return colour;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "palette conversion failed: " << error.what();
        return {};
    }
}

cv::Mat convert(const cv::Mat& grey, const Palette& palette) {
    return convertRows(grey, [&palette](const unsigned char* in, std::uint32_t* out, int count) {
        for (int column = 0; column < count; ++column) out[column] = palette[in[column]];
    });
}

const Palette& markPalette(std::int32_t colorType) {
    return colorType == 0 ? kMarkBluePalette : colorType == 1 ? kMarkRedPalette : kMarkBlackPalette;
}

const Palette& paletteOf(const LayerPalette& palette) {
    return palette.mark ? markPalette(palette.colorType) : kLayerPalette;
}

bool sameSizeGreyLayers(const std::vector<cv::Mat>& layers) {
    for (const cv::Mat& layer : layers)
        if (layer.type() != CV_8UC1 || layer.size() != layers.front().size()) return false;
    return !layers.empty();
}

// The stack's pixel at column of the rows: the first layer's colour laid over the second's,
// the result over the third's, and so on. A transparent stack takes the next layer's colour
// whole, and an opaque one hides every layer under it, so both skip the blend.
void stackPixel(const std::vector<const unsigned char*>& rows, int column, const Palette& palette,
                unsigned char* stack) {
    const std::size_t count = rows.size();
    std::uint32_t top = palette[rows[0][column]];
    std::size_t layer = 1;
    while (layer < count && (top >> 24) == 0) top = palette[rows[layer++][column]];
    std::memcpy(stack, &top, 4);
    for (; layer < count && stack[3] != 255; ++layer) {
        unsigned char under[4];
        std::memcpy(under, &palette[rows[layer][column]], sizeof under);
        blend::pixel(stack, under, stack);
    }
}

// Most layer pixels are 255, which every layer palette makes transparent black: where all
// layers hold 255 the stack is transparent black, and laid over a background leaves it as it
// is. Rows are read in spans of columns: the bytes of all layers ANDed together show which
// columns hold ink on any layer (the AND is below 255), a few vector operations a span.
constexpr int kSpan = 16;
constexpr std::uint32_t kTransparent = 0;
static_assert(kLayerPalette[255] == kTransparent && kMarkBluePalette[255] == kTransparent &&
              kMarkRedPalette[255] == kTransparent && kMarkBlackPalette[255] == kTransparent);

// Bit i set when column start + i (of at most kSpan up to end) holds ink on some layer: the
// AND of all layers' bytes is below 255 there.
inline unsigned inkedColumns(const std::vector<const unsigned char*>& rows, int start, int end) {
    if (end - start == kSpan) {
#if defined(__SSE2__)
        __m128i all = _mm_set1_epi8(-1);
        for (const unsigned char* row : rows)
            all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + start)));
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1)))) & 0xFFFFu;
#endif
    }
    unsigned inked = 0;
    for (int column = start; column < end; ++column) {
        unsigned char all = 255;
        for (const unsigned char* row : rows) all &= row[column];
        inked |= unsigned{all != 255} << (column - start);
    }
    return inked;
}

// The stack's pixels of columns start to end into out (4 bytes a column): transparent where
// no layer holds ink, else stackPixel's. Only the inked columns are visited.
inline void stackSpan(const std::vector<const unsigned char*>& rows, int start, int end, unsigned inked,
                      const Palette& palette, unsigned char* out) {
    static_assert(kTransparent == 0);
    std::memset(out, 0, 4 * static_cast<std::size_t>(end - start));
    for (; inked != 0; inked &= inked - 1) {
        const int offset = std::countr_zero(inked);
        stackPixel(rows, start + offset, palette, out + 4 * offset);
    }
}

// The columns a stack is laid over the background in: one vector of pixels.
constexpr int kGroup = 4;

// Only 255 is transparent in the palettes: the first layer holding ink in a column gives the
// stack's first colour there.
constexpr bool onlyFullByteTransparent(const Palette& palette) {
    for (std::size_t value = 0; value < 255; ++value)
        if ((palette[value] >> 24) == 0) return false;
    return true;
}
static_assert(onlyFullByteTransparent(kLayerPalette) && onlyFullByteTransparent(kMarkBluePalette) &&
              onlyFullByteTransparent(kMarkRedPalette) && onlyFullByteTransparent(kMarkBlackPalette));

#if defined(__SSE2__)
// The colours of the four layer pixels from at.
inline __m128i groupColours(const unsigned char* at, const Palette& palette) {
    return _mm_setr_epi32(static_cast<int>(palette[at[0]]), static_cast<int>(palette[at[1]]),
                          static_cast<int>(palette[at[2]]), static_cast<int>(palette[at[3]]));
}

// The layers' colours of the four columns from column laid one over the next, then over the
// background's four pixels.
inline __m128i blendGroupOver(const std::vector<const unsigned char*>& rows, int column, const Palette& palette,
                              __m128i background) {
    __m128i stack = groupColours(rows[0] + column, palette);
    for (std::size_t layer = 1; layer < rows.size(); ++layer)
        stack = blend::fourPixels(stack, groupColours(rows[layer] + column, palette));
    return blend::fourPixels(stack, background);
}

// Per column of the span from start, the byte of the first layer that holds ink there (255
// where none does): the layer whose colour the stack shows first.
inline __m128i topBytes(const std::vector<const unsigned char*>& rows, int start) {
    const __m128i none = _mm_set1_epi8(-1);
    __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[0] + start));
    for (std::size_t layer = 1; layer < rows.size(); ++layer) {
        const __m128i empty = _mm_cmpeq_epi8(top, none);
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[layer] + start));
        top = _mm_or_si128(_mm_andnot_si128(empty, top), _mm_and_si128(empty, under));
    }
    return top;
}

// The stack of the four columns from column laid over the background's pixels there, tops
// holding the columns' first inked bytes (topBytes). The palettes' ink is mostly opaque, and
// an opaque colour hides every layer under it: where the first colour of every column is
// opaque or transparent, the group shows those colours, or the background where no layer
// holds ink, with one palette lookup a column. Other groups are laid one layer over the next
// in vector lanes, which gives stackPixel's bytes (a transparent stack takes the next colour
// whole, an opaque one stays as it is). Per-pixel branches on which layer holds the ink are
// what a scalar stack spends most of its time mispredicting.
inline void layGroupOver(const std::vector<const unsigned char*>& rows, int column, const unsigned char* tops,
                         const Palette& palette, unsigned char* background) {
    __m128i* const pixels = reinterpret_cast<__m128i*>(background);
    const __m128i under = _mm_loadu_si128(pixels);
    const __m128i colours = groupColours(tops, palette);
    const __m128i opaque = _mm_srai_epi32(colours, 24);  // -1 for alpha 255, 0 for alpha 0
    const __m128i whole =
        _mm_or_si128(_mm_cmpeq_epi32(opaque, _mm_setzero_si128()), _mm_cmpeq_epi32(opaque, _mm_set1_epi32(-1)));
    // A transparent colour is 0, so OR-ing in the background where no colour is opaque leaves
    // it in the columns without ink.
    _mm_storeu_si128(pixels, _mm_movemask_epi8(whole) == 0xFFFF ? _mm_or_si128(colours, _mm_andnot_si128(opaque, under))
                                                                : blendGroupOver(rows, column, palette, under));
}
#endif

// The stack laid over a background row of width columns, into it: spans that no layer inks
// leave the background as it is, the others go four columns at a time.
void stackRowOver(const std::vector<const unsigned char*>& rows, unsigned char* background, int width,
                  const Palette& palette) {
    int column = 0;
#if defined(__SSE2__)
    alignas(16) unsigned char tops[kSpan];
    for (; column + kSpan <= width; column += kSpan) {
        const __m128i top = topBytes(rows, column);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_set1_epi8(-1))) == 0xFFFF) continue;
        _mm_store_si128(reinterpret_cast<__m128i*>(tops), top);
        for (int group = 0; group < kSpan; group += kGroup)
            layGroupOver(rows, column + group, tops + group, palette, background + 4 * (column + group));
    }
    // The groups after the last whole span, their first inked bytes found one column at a time.
    for (; column + kGroup <= width; column += kGroup) {
        for (int offset = 0; offset < kGroup; ++offset) {
            std::size_t layer = 0;
            while (layer + 1 < rows.size() && rows[layer][column + offset] == 255) ++layer;
            tops[offset] = rows[layer][column + offset];
        }
        layGroupOver(rows, column, tops, palette, background + 4 * column);
    }
#endif
    for (; column < width; ++column) {
        unsigned char stack[4];
        stackPixel(rows, column, palette, stack);
        blend::pixel(stack, background + 4 * column, background + 4 * column);
    }
}

// Calls inked(start, end, inked columns) for the spans of the row (at most kSpan columns) that
// hold ink on some layer, and clear(start, end) for those that are fully transparent.
template <typename Inked, typename Clear>
void visitRow(const std::vector<const unsigned char*>& rows, int width, Inked inked, Clear clear) {
    for (int start = 0; start < width; start += kSpan) {
        const int end = std::min(start + kSpan, width);
        if (const unsigned columns = inkedColumns(rows, start, end); columns != 0)
            inked(start, end, columns);
        else
            clear(start, end);
    }
}

// Runs write(row, the layers' rows) over every row, in parallel.
template <typename Write>
bool forEachRow(const std::vector<cv::Mat>& layers, Write write) {
    try {
        cv::parallel_for_(cv::Range(0, layers.front().rows), [&](const cv::Range& range) {
            std::vector<const unsigned char*> rows(layers.size());
            for (int row = range.start; row < range.end; ++row) {
                for (std::size_t layer = 0; layer < layers.size(); ++layer) rows[layer] = layers[layer].ptr<unsigned char>(row);
                write(row, rows);
            }
        });
        return true;
    } catch (const cv::Exception& error) {
        NOTE_LOG(ERROR) << "layer stack failed: " << error.what();
        return false;
    }
}

}  // namespace

cv::Mat convertTo32BitMatForMark(const cv::Mat& grey, std::int32_t colorType) {
    NOTE_LOG(INFO) << "convertTo32BitMatForMark color_type: " << colorType;
    return convert(grey, markPalette(colorType));
}

cv::Mat convertTo32BitMatForLayer(const cv::Mat& grey) { return convert(grey, kLayerPalette); }

cv::Mat convertTo32BitMatForNote(const cv::Mat& grey) { return convertRows(grey, noteRow); }

cv::Mat stackLayers(const std::vector<cv::Mat>& layers, const LayerPalette& palette) {
    if (!sameSizeGreyLayers(layers)) {
        NOTE_LOG(ERROR) << "layer stack needs 8UC1 layers of one size";
        return {};
    }
    const Palette& colours = paletteOf(palette);
    cv::Mat stack = newPageMat(layers.front().size(), CV_8UC4);
    const bool stacked = forEachRow(layers, [&](int row, const std::vector<const unsigned char*>& rows) {
        unsigned char* out = stack.ptr<unsigned char>(row);
        visitRow(
            rows, stack.cols,
            [&](int start, int end, unsigned inked) { stackSpan(rows, start, end, inked, colours, out + 4 * start); },
            [&](int start, int end) {
                std::fill(stack.ptr<std::uint32_t>(row) + start, stack.ptr<std::uint32_t>(row) + end, kTransparent);
            });
    });
    return stacked ? stack : cv::Mat();
}

bool stackLayersOver(const std::vector<cv::Mat>& layers, const LayerPalette& palette, cv::Mat& background) {
    if (!sameSizeGreyLayers(layers) || background.type() != CV_8UC4 || background.size() != layers.front().size()) {
        NOTE_LOG(ERROR) << "layer stack needs 8UC1 layers of the background's size";
        return false;
    }
    const Palette& colours = paletteOf(palette);
    return forEachRow(layers, [&](int row, const std::vector<const unsigned char*>& rows) {
        stackRowOver(rows, background.ptr<unsigned char>(row), background.cols, colours);
    });
}

}  // namespace notecore
