#include "lib_base/ui/byte_length_formatter.h"

#include <QDebug>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace iw::ui {
namespace {

bool isHigh(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLow(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

// The UTF-8 bytes that unit i adds to the text's first i units. A high surrogate adds 3 (as
// a lone one would), and the low surrogate that completes it 1, so every start of the text,
// split pair or not, measures as the sum over its units.
int utf8Cost(const char16_t* units, qsizetype i) {
    const char16_t unit = units[i];
    if (isLow(unit) && i > 0 && isHigh(units[i - 1])) return 1;
    return 1 + (unit >= 0x80) + (unit >= 0x800);
}

// The length of the longest start of the text whose measure is at most the limit. Measures
// only grow with each unit, so one forward pass finds it.
qsizetype longestStartWithin(QStringView text, qsizetype limit, ByteMeasure measure) {
    if (limit <= 0) return 0;
    if (measure == ByteMeasure::Utf16Units) return std::min(text.size(), limit);
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        used += utf8Cost(units, i);
        if (used > limit) return i;
    }
    return text.size();
}

}  // namespace

ByteLengthFormatter::ByteLengthFormatter(qsizetype maxBytes, QString suffix, ByteMeasure measure)
    : maxBytes_(maxBytes), suffix_(std::move(suffix)), measure_(measure) {}

qsizetype ByteLengthFormatter::measure(QStringView text, ByteMeasure measure) {
    if (measure == ByteMeasure::Utf16Units || text.isEmpty()) return text.size();
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    // Each unit adds 1, plus 1 from U+0080 and 1 more from U+0800; a low surrogate after a
    // high one takes 2 back (3 + 1 for the pair).
    qsizetype bytes = size + (units[0] >= 0x80) + (units[0] >= 0x800);
    qsizetype i = 1;
#if defined(__SSE2__)
    // A paste may be megabytes: eight units at a time. Comparisons give -1 per true lane,
    // so a lane adds 2 + (-1 if below U+0080) + (-1 if below U+0800) + 2 * (-1 if it ends a pair).
    const __m128i zero = _mm_setzero_si128();
    const __m128i below80 = _mm_set1_epi16(0x7F);
    const __m128i below800 = _mm_set1_epi16(0x7FF);
    const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xFC00));
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xD800));
    const __m128i low = _mm_set1_epi16(static_cast<short>(0xDC00));
    constexpr qsizetype kStepsPerFlush = 4096;  // each lane moves by at most 4 a step: no int16 overflow
    while (i + 8 <= size) {
        __m128i lanes = zero;
        qsizetype steps = 0;
        for (; steps < kStepsPerFlush && i + 8 <= size; ++steps, i += 8) {
            const __m128i unit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i - 1));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(unit, below80), zero);
            const __m128i twoByte = _mm_cmpeq_epi16(_mm_subs_epu16(unit, below800), zero);
            const __m128i endsPair = _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(unit, surrogateBits), low),
                                                   _mm_cmpeq_epi16(_mm_and_si128(previous, surrogateBits), high));
            lanes = _mm_add_epi16(lanes, _mm_add_epi16(_mm_add_epi16(ascii, twoByte), _mm_add_epi16(endsPair, endsPair)));
        }
        alignas(16) std::int32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), _mm_madd_epi16(lanes, _mm_set1_epi16(1)));
        bytes += 2 * 8 * steps + sums[0] + sums[1] + sums[2] + sums[3];
    }
#endif
    for (; i < size; ++i) bytes += utf8Cost(units, i) - 1;
    return bytes;
}

TextEditValue ByteLengthFormatter::formatEditUpdate(const TextEditValue&, const TextEditValue& newValue) const {
    const qsizetype textSize = measure(newValue.text, measure_);
    const qsizetype suffixSize = measure(suffix_, measure_);
    qDebug().noquote() << QStringLiteral("formatEditUpdate :%1 , %2, %3").arg(textSize).arg(maxBytes_).arg(suffixSize);
    if (maxBytes_ >= suffixSize + textSize) return newValue;
    const QString cut = truncateToMaxBytes(newValue.text, textSize, maxBytes_ - suffixSize);
    return TextEditValue{cut, cut.size(), cut.size()};
}

QString ByteLengthFormatter::truncateToMaxBytes(const QString& text, qsizetype textSize, qsizetype limit) const {
    if (limit >= textSize) return text;
    return cleanTrailingChars(text.left(longestStartWithin(text, limit, measure_)));
}

QString ByteLengthFormatter::cleanTrailingChars(const QString& text) {
    if (text.isEmpty()) return text;
    const char16_t last = text.back().unicode();
    const bool lonelyLow = isLow(last) && (text.size() < 2 || !isHigh(text[text.size() - 2].unicode()));
    if (isHigh(last) || lonelyLow) return text.chopped(1);
    return text;
}

}  // namespace iw::ui
