/*
 * Rescales the rectangles and the text size kept inside the kind text of title and link strokes.
 * Both entry points reduce their arguments to a pair of multiplying functions and share one pass
 * over the strokes. That pass splits the kind text at commas, decodes its base64 parts, changes
 * three of them and encodes the text anew. A stroke whose text does not have the expected form
 * keeps it unchanged.
 */
#include "IwProcess/IwDataProcess/trail_rect_scaling.h"

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/note_log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace notecore {
namespace {

constexpr std::size_t kKindParts = 14;
constexpr std::size_t kRectPart = 4;
constexpr std::size_t kSecondRectPart = 5;
constexpr std::size_t kTextSizePart = 10;
constexpr std::size_t kRectNumbers = 4;

// How one rescaling multiplies: a rectangle number, and the text size.
struct Scaling {
    std::function<std::int32_t(std::int32_t)> rectNumber;
    std::function<float(double)> textSize;
};

// Converting a double outside the int32 range is undefined in C++, so 3000000000 is held at
// 2147483647. NaN is caught first because clamp would pass it through.
std::int32_t toInt32(double rounded) {
    constexpr double kLowest = std::numeric_limits<std::int32_t>::lowest();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(rounded)) return 0;
    return static_cast<std::int32_t>(std::clamp(rounded, kLowest, kHighest));
}

// The real number a text starts with (after blanks); 0 when it starts with none.
double leadingReal(const std::string& text) {
    // from_chars does not skip blanks by itself. It reads 12.5pt as 12.5 whatever the locale, but
    // accepts no leading plus sign, so +3 gives 0.
    const std::size_t start = text.find_first_not_of(" \t\n\r\f\v");
    if (start == std::string::npos) return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return error == std::errc() ? value : 0.0;
}

// "%f" of the value, whatever the C locale.
std::string fixedSixDecimals(float value) {
    // The largest float needs 39 digits, a point, six decimals and perhaps a sign, 47 characters
    // in all, so 64 are enough.
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value), std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0.000000");
}

// The rectangle's numbers scaled, or none for fewer than four numbers.
std::optional<std::string> scaledRect(const std::string& text, const Scaling& scaling, bool keep) {
    if (splitString(text, ",").size() < kRectNumbers) return std::nullopt;
    Rect rect = textToRect(text);
    // With keep set the numbers stay, but the text is still rebuilt from the four of them, so
    // anything after the fourth is dropped.
    if (!keep) {
        rect = {scaling.rectNumber(rect.x), scaling.rectNumber(rect.y), scaling.rectNumber(rect.width),
                scaling.rectNumber(rect.height)};
    }
    return rectToText(rect.x, rect.y, rect.width, rect.height);
}

// The stroke's new kind text, or none when it cannot be rescaled.
std::optional<std::string> rescaledKindText(const TrailContainer& trail, const Scaling& scaling,
                                            const Base64Decoder& codec) {
    // Base64 has no comma, so splitting here cannot cut through a rectangle, whose own commas are
    // still encoded.
    const std::vector<std::string> parts = splitString(trail.m_kindInfo, ",");
    if (parts.size() < kKindParts) {
        NOTE_LOG(WARNING) << "kind text of " << parts.size() << " parts left unscaled";
        return std::nullopt;
    }
    std::vector<std::string> values;
    // Parts after the fourteenth are not carried over into the new text.
    for (std::size_t index = 0; index < kKindParts; ++index) {
        const std::string& part = parts[index];
        values.push_back(part == "none" || part.empty() ? std::string() : base64Decode(codec, part));
    }
    const auto rect = scaledRect(values[kRectPart], scaling, false);
    // Links of sub-kind 24 keep their second rectangle, while their first one is scaled like the
    // others.
    const auto secondRect = scaledRect(values[kSecondRectPart], scaling, isLinkSubKind24(trail));
    if (!rect || !secondRect) {
        NOTE_LOG(WARNING) << "kind text rectangle of fewer than four numbers left unscaled";
        return std::nullopt;
    }
    values[kRectPart] = *rect;
    values[kSecondRectPart] = *secondRect;
    values[kTextSizePart] = fixedSixDecimals(scaling.textSize(leadingReal(values[kTextSizePart])));

    std::string text;
    for (const std::string& value : values) {
        // The comma follows every value, the last included, so the new text ends with one.
        text += base64Encode(codec, value);
        text += ',';
    }
    return text;
}

void rescaleTrails(TrailList& trails, const Scaling& scaling) {
    const Base64Decoder codec;
    for (TrailContainer& trail : trails) {
        if (!trail.isTitleTrail() && !trail.isLinkTrail()) continue;
        if (auto text = rescaledKindText(trail, scaling, codec)) trail.m_kindInfo = std::move(*text);
    }
}

}  // namespace

void scaleTrailRects2(TrailList& trails, double factor) {
    // Skips the decoding and encoding, leaving every kind text exactly as it was.
    if (factor == 1.0) return;
    // Halves round away from zero: with factor 1.5, 101 becomes 151.5 and then 152, and -101
    // becomes -152.
    rescaleTrails(trails, {[factor](std::int32_t value) { return toInt32(std::round(double(value) * factor)); },
                           [factor](double size) { return static_cast<float>(size * factor); }});
}

void scaleTrailRects(TrailList& trails, Rect from, Rect to) {
    // The width is the divisor below.
    if (from.width == 0) {
        NOTE_LOG(ERROR) << "scaleTrailRects: from rectangle without width";
        return;
    }
    // Widths alone set the factor, and heights are not looked at. From 1404 to 702 it is 0.5, so a
    // coordinate of 101 becomes 50.5 and then 51, and a text size of 24 is written as 12.000000.
    const float factor = static_cast<float>(double(to.width) / double(from.width));
    if (factor == 1.0F) return;
    // Rectangle numbers are multiplied in single precision here and in double in scaleTrailRects2,
    // so the two can round differently for the same ratio.
    rescaleTrails(trails, {[factor](std::int32_t value) { return toInt32(std::roundf(float(value) * factor)); },
                           [factor](double size) { return static_cast<float>(size * double(factor)); }});
}

}  // namespace notecore
