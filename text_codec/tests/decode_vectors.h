/*
 * Pins, row by row, which text or error a label must produce for given bytes, with the label's
 * exact spelling as part of the input. The table is built on the first call of decodeCases and
 * shared by reference afterwards, so tests may iterate over it freely but cannot alter it.
 * Expected texts are UTF-8 in plain std::string, which u8 makes from char8_t literals. A new row
 * reaches the tests that loop over the table without a change in them.
 */
#pragma once
// The decoding vectors: bytes, a label, and the text or the error text the library answers.
// The library's tests and the binding's run the same table.

#include <cstdint>
#include <string>
#include <vector>

namespace text_codec::test {

// An aggregate filled by position: failed comes last and defaults to false, so only the error rows
// spell it out.
struct DecodeCase {
    std::vector<std::uint8_t> data;
    std::string label;
    std::string text;  // the decoded text, or the error text when failed
    bool failed = false;
};

// Copies up to the first NUL, since only a pointer comes in. A text that contains a NUL has to add
// it separately, as the Windows-1252 row does with std::string(1, '\0').
inline std::string u8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

inline const std::vector<DecodeCase>& decodeCases() {
    // Spelling decides the answer: 0x80 is U+0080 under ISO-8859-1 but the euro sign under
    // iso-8859-1. Likewise FF FE 61 00 under windows-1252 is taken as marked UTF-16LE and gives
    // "a", while Windows-1252 decodes all four bytes singly. In the GB18030 row 81 30 41, the 41
    // cannot continue the four-byte form, so 81 becomes U+FFFD and 30 41 are read again as "0A".
    static const std::vector<DecodeCase> cases = {
        DecodeCase{{0xEF, 0xBB, 0xBF, 0x61}, "UTF-8", u8(u8"\uFEFFa")},
        DecodeCase{{0xEF, 0xBB, 0xBF, 0x61}, "utf-8", "a"},
        DecodeCase{{0xFF, 0xFE, 0x61, 0x00}, "windows-1252", "a"},
        DecodeCase{{0xFF, 0xFE, 0x61, 0x00}, "Windows-1252", u8(u8"ÿþa") + std::string(1, '\0')},
        DecodeCase{{0x80}, "ISO-8859-1", u8(u8"\u0080")},
        DecodeCase{{0x80}, "iso-8859-1", u8(u8"€")},
        DecodeCase{{0xC3, 0x28}, "UTF-8", u8(u8"UTF-8解码失败"), true},
        DecodeCase{{0xC3, 0x28}, "utf-8", u8(u8"whatwg 解码失败，编码: utf-8"), true},
        DecodeCase{{0x61}, "UTF-32LE", u8(u8"whatwg 不支持的编码: UTF-32LE"), true},
        DecodeCase{{0xFF}, "ASCII", u8(u8"\uFFFD")},
        DecodeCase{{0x61}, "UTF-16LE", u8(u8"\uFFFD")},
        DecodeCase{{0x81}, "Windows-1252", u8(u8"\u0081")},
        DecodeCase{{0x80}, "Windows-1252", u8(u8"€")},
        DecodeCase{{0x7E, 0x7B, 0x30, 0x21, 0x7E, 0x7D}, "HZ", u8(u8"\u554A")},
        DecodeCase{{0x81, 0x30, 0x81, 0x30}, "GBK", u8(u8"\u0080")},
        DecodeCase{{0x81, 0x30, 0x81, 0x30}, "GB18030", u8(u8"\u0080")},
        DecodeCase{{0x80}, "GB18030", u8(u8"€")},
        DecodeCase{{0x80}, "MacRoman", u8(u8"\u00C4")},
        DecodeCase{{0x61}, "CP936", u8(u8"whatwg 不支持的编码: CP936"), true},
        DecodeCase{{0x61}, "hz-gb-2312", u8(u8"whatwg 解码失败，编码: hz-gb-2312"), true},
        DecodeCase{{}, "hz-gb-2312", ""},
        DecodeCase{{}, "UTF-8", ""},
        DecodeCase{{}, "Big5", ""},
        // Values of the standard's indexes where other converters differ.
        DecodeCase{{0x87, 0x40}, "Big5", u8(u8"\u43F0")},
        DecodeCase{{0xAE}, "KOI8-U", u8(u8"\u045E")},
        DecodeCase{{0xDB}, "Windows-874", u8(u8"\uFFFD")},
        DecodeCase{{0x80}, "Windows-31J", u8(u8"\u0080")},
        DecodeCase{{0xAA}, "Windows-1253", u8(u8"\uFFFD")},
        // Multi-byte sequences: a broken one costs one U+FFFD and an ASCII trail byte survives.
        DecodeCase{{0xA4, 0x40, 0x81, 0x41}, "Big5", u8(u8"\u4E00\uFFFDA")},
        DecodeCase{{0x88, 0x62}, "Big5", u8(u8"\u00CA\u0304")},
        DecodeCase{{0xA4, 0xA2, 0x8E, 0xB1, 0x8F, 0xB0, 0xA1}, "EUC-JP", u8(u8"\u3042\uFF71\u4E02")},
        DecodeCase{{0x82, 0xA0, 0xB1, 0xF0, 0x40}, "Windows-31J", u8(u8"\u3042\uFF71\uE000")},
        DecodeCase{{0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42, 0x61}, "ISO-2022-JP", u8(u8"\u3042a")},
        DecodeCase{{0x1B, 0x28, 0x4A, 0x5C, 0x7E}, "ISO-2022-JP", u8(u8"\u00A5\u203E")},
        DecodeCase{{0xB0, 0xA1, 0xC8}, "Windows-949", u8(u8"\uAC00\uFFFD")},
        DecodeCase{{0xB0, 0xA1, 0x81, 0x30, 0x81}, "GB18030", u8(u8"\u554A\uFFFD")},
        DecodeCase{{0x81, 0x30, 0x41}, "GB18030", u8(u8"\uFFFD0A")},
        DecodeCase{{0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8, 0x61, 0x00}, "UTF-16LE", u8(u8"\U0001F600\uFFFDa")},
        DecodeCase{{0x30, 0x42}, "UTF-16BE", u8(u8"\u3042")},
        DecodeCase{{0xE4, 0xB8}, "utf-8", u8(u8"whatwg 解码失败，编码: utf-8"), true},
        DecodeCase{{0xA4, 0x40}, " BIG5\n", u8(u8"\u4E00")},
        DecodeCase{{0x80}, "TIS-620", u8(u8"\u20AC")},
        DecodeCase{{0xD0}, "ISO-8859-9", u8(u8"\u011E")}};
    return cases;
}

}  // namespace text_codec::test
