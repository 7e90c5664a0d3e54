#include "IwProcess/iwgenericsfunction/number_text.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <utility>

namespace notecore {
namespace {

constexpr std::size_t kPaddedWidth = 4;

std::string padded(std::string text) {
    if (text.size() < kPaddedWidth) text.insert(0, kPaddedWidth - text.size(), '0');
    return text;
}

}  // namespace

std::optional<int> parseLeadingInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '+') ++at;  // from_chars takes "-" only
    int value = 0;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end == begin) return std::nullopt;
    if (at > 0 && text[at - 1] == '+' && *begin == '-') return std::nullopt;  // "+-5" is no number
    return value;
}

int leadingIntOrZero(std::string_view text) { return parseLeadingInt(text).value_or(0); }

namespace {

// Leading blanks, an optional sign, digits up to the first non-digit, 0 without digits; a number
// outside the 64-bit range becomes its nearest bound, as strtol gives it.
std::int64_t leadingInt64(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    constexpr auto kLimit = std::numeric_limits<std::uint64_t>::max() / 2;  // 2^63 - 1
    std::uint64_t magnitude = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        magnitude = magnitude > (kLimit + 1 - digit) / 10 ? kLimit + 1 : magnitude * 10 + digit;
    }
    if (!negative && magnitude > kLimit) magnitude = kLimit;
    return static_cast<std::int64_t>(negative ? ~magnitude + 1 : magnitude);
}

}  // namespace

std::int32_t atoiLike(std::string_view text) {
    // Plain digits are the common case: offsets in module texts.
    if (const std::optional<std::int32_t> plain = plainDigitsValue(text)) return *plain;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(leadingInt64(text))));
}

std::int32_t footerItemValue(std::string_view text) {
    if (const std::optional<std::int32_t> plain = plainDigitsValue(text)) return *plain;
    const std::int64_t value = leadingInt64(text);
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()
               ? static_cast<std::int32_t>(value)
               : kOutOfRangeFooterValue;
}

std::int32_t streamInt32(const std::string& text) {
    // What `std::istringstream(text) >> number` reads in the classic locale, without building a
    // stream (a record block has a dozen numbers).
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    const std::size_t firstDigit = at;
    constexpr std::int64_t kLargestMagnitude = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > kLargestMagnitude) return 0;
    }
    if (at == firstDigit || (!negative && magnitude == kLargestMagnitude)) return 0;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

double leadingRealOrZero(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '+') ++at;  // from_chars takes "-" only
    double value = 0;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end == begin) return 0;
    return value;
}

std::string fixedSixDecimals(double value) {
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : "0.000000";
}

std::string intToPaddedString(int value, NegativeNumber negative) {
    if (negative == NegativeNumber::ClampToZero && value < 0) value = 0;
    return padded(std::to_string(value));
}

std::string numberTextToPaddedString(std::string_view text, NegativeNumber negative) {
    if (negative == NegativeNumber::ClampToZero && leadingIntOrZero(text) < 0) return padded("0");
    return padded(std::string(text));
}

void swapInts(int& first, int& second) { std::swap(first, second); }

}  // namespace notecore
