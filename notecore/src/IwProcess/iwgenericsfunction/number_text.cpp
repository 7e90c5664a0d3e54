#include "IwProcess/iwgenericsfunction/number_text.h"

#include <cctype>
#include <charconv>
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
