#include "adapter/utf8_to_wide.h"

#include <cstdint>

namespace notecore {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The valid range of the second byte after a lead byte; later bytes are plain continuations.
// This rules out overlong forms, surrogates and values past U+10FFFF.
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
};

SecondByteRange secondByteRange(unsigned char lead) {
    switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
    }
}

// Number of bytes of the sequence a lead byte opens, 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

void appendCodePoint(std::u16string& out, std::uint32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

}  // namespace

std::u16string utf8ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = sequenceLength(lead);
        if (length == 0) {
            out.push_back(kReplacement);
            ++at;
            continue;
        }
        std::uint32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
        int taken = 1;
        for (; taken < length && at + taken < text.size(); ++taken) {
            const auto byte = static_cast<unsigned char>(text[at + taken]);
            const SecondByteRange range = taken == 1 ? secondByteRange(lead) : SecondByteRange{0x80, 0xBF};
            if (!isContinuation(byte) || byte < range.low || byte > range.high) break;
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        if (taken == length) appendCodePoint(out, codePoint);
        else out.push_back(kReplacement);
        at += taken;
    }
    return out;
}

std::u16string utf8ToWide(const char* text) { return text ? utf8ToWide(std::string_view(text)) : std::u16string(); }

}  // namespace notecore
