#pragma once
// Numbers as the library writes and reads them in texts: leading integers, page numbers
// padded to four digits, truth values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace notecore {

// The integer at the start of the text: leading blanks, an optional sign, then digits up to
// the first non-digit. None when there are no digits or the number is out of int range.
std::optional<int> parseLeadingInt(std::string_view text);
// parseLeadingInt, 0 when it gives none.
int leadingIntOrZero(std::string_view text);
// The number as atoi reads it from text of a file, defined for any text: leading blanks, an
// optional sign, digits up to the first non-digit, 0 without digits; a number outside the
// 64-bit range becomes its nearest bound (as strtol gives it), and then keeps its low 32 bits.
std::int32_t atoiLike(std::string_view text);
// The value of a footer item (an offset, a length or a counter) as every footer reader and the
// verifier take it: atoiLike's reading, but a number outside the int32 range, which no file can
// hold, gives kOutOfRangeFooterValue (a negative value, which names no block) instead of its low
// 32 bits.
inline constexpr std::int32_t kOutOfRangeFooterValue = -1;
std::int32_t footerItemValue(std::string_view text);
// The value of one to nine plain digits, which is what atoiLike gives for them (no overflow is
// possible); none for any other text. Inline, as the footer readers ask it of every item.
inline std::optional<std::int32_t> plainDigitsValue(std::string_view text) {
    constexpr std::size_t kSafeDigits = 9;
    if (text.empty() || text.size() > kSafeDigits) return std::nullopt;
    std::int32_t value = 0;
    for (const char character : text) {
        const unsigned digit = static_cast<unsigned char>(character) - unsigned{'0'};
        if (digit > 9) return std::nullopt;
        value = value * 10 + static_cast<std::int32_t>(digit);
    }
    return value;
}

// The number as a formatted stream input of an int32 reads it: leading blanks, an optional sign,
// digits up to the first non-digit; 0 when there are no digits or the number is out of range.
std::int32_t streamInt32(const std::string& text);
// A real number in the C locale's form (leading blanks, an optional sign, digits with an
// optional "." fraction and exponent); 0 when the text does not start with one.
double leadingRealOrZero(std::string_view text);
// The value in fixed point with six decimals, whatever the process locale: 10.5 -> "10.500000".
std::string fixedSixDecimals(double value);

enum class NegativeNumber {
    Keep,         // "-5" -> "00-5": the padding counts characters
    ClampToZero,  // "-5" -> "0000"
};

// The decimal text of the value, filled on the left with "0" to at least 4 characters.
std::string intToPaddedString(int value, NegativeNumber negative);
// The text, filled on the left with "0" to at least 4 characters; replaced by "0" first when
// clamping and its leading integer is negative.
std::string numberTextToPaddedString(std::string_view text, NegativeNumber negative);

inline const char* boolToText(bool value) { return value ? "true" : "false"; }

// Exchanges the two values (width and height of a page turned to landscape).
void swapInts(int& first, int& second);

}  // namespace notecore
