#include "lib_base/ui/byte_length_formatter.h"

#include <QDebug>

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
    if (measure == ByteMeasure::Utf16Units) return text.size();
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    if (size == 0) return 0;
    // Branch-free over the units so the compiler can vectorise it: a paste may be megabytes.
    qsizetype bytes = 1 + (units[0] >= 0x80) + (units[0] >= 0x800);
    for (qsizetype i = 1; i < size; ++i) {
        const char16_t unit = units[i];
        const bool completesPair = isLow(unit) & isHigh(units[i - 1]);
        bytes += 1 + (unit >= 0x80) + (unit >= 0x800) - 2 * completesPair;
    }
    return bytes;
}

TextEditValue ByteLengthFormatter::formatEditUpdate(const TextEditValue&, const TextEditValue& newValue) const {
    const qsizetype textSize = measure(newValue.text, measure_);
    const qsizetype suffixSize = measure(suffix_, measure_);
    qDebug().noquote() << QStringLiteral("formatEditUpdate :%1 , %2, %3").arg(textSize).arg(maxBytes_).arg(suffixSize);
    if (maxBytes_ >= suffixSize + textSize) return newValue;
    const QString cut = truncateToMaxBytes(newValue.text, maxBytes_ - suffixSize);
    return TextEditValue{cut, cut.size(), cut.size()};
}

QString ByteLengthFormatter::truncateToMaxBytes(const QString& text, qsizetype limit) const {
    if (limit >= measure(text, measure_)) return text;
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
