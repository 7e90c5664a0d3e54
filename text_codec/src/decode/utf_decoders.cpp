/*
 * Turns UTF-8 and UTF-16 bytes into text for a caller that may hand them over in blocks. Each
 * decoder writes to the Output, reports malformed input there and goes on, and returns how many
 * bytes it read. With End::More a sequence cut off by the end stays unread, and the caller must
 * put those bytes in front of the next block; with End::Final the cut sequence counts as one
 * error. The UTF-8 decoder measures with sequenceLength first and asks malformedLength only when
 * that answers 0.
 */
#include "decode/decoders.h"

namespace text_codec::decode {
namespace {

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 when there is none.
std::size_t sequenceLength(Input bytes, std::size_t i) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) return 1;
    std::size_t length;
    // The range of the second byte, narrowed below for four leads: E0 and F0 would otherwise admit
    // overlong forms, ED surrogates and F4 values above 10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    if (bytes[i + 1] < low || bytes[i + 1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return 0;
    return length;
}

// The bytes of a maximal prefix of a well-formed sequence at bytes[i] (at least 1): what the
// standard's decoder consumes before it reports one error.
std::size_t malformedLength(Input bytes, std::size_t i) {
    const std::uint8_t lead = bytes[i];
    std::uint8_t low = 0x80, high = 0xBF;
    std::size_t needed;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    std::size_t length = 1;
    for (std::size_t k = 0; k < needed && i + length < bytes.size(); ++k) {
        const std::uint8_t b = bytes[i + length];
        if (b < low || b > high) break;
        // Only the second byte has a narrowed range. E2 82 41 gives 2, as 41 fails the test above;
        // E0 80 gives 1, as 80 lies below A0.
        low = 0x80, high = 0xBF;
        ++length;
    }
    return length;
}

std::size_t decodeUtf16(Input bytes, bool bigEndian, Output& out, End end) {
    std::size_t i = 0;
    std::int32_t leadSurrogate = -1;
    while (i + 1 < bytes.size()) {
        const std::uint8_t first = bytes[i], second = bytes[i + 1];
        const char32_t unit = bigEndian ? char32_t((first << 8) | second) : char32_t((second << 8) | first);
        if (leadSurrogate >= 0) {
            const char32_t lead = char32_t(leadSurrogate);
            leadSurrogate = -1;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // D83D then DE00 gives 10000 + F400 + 200 = 1F600.
                out.emit(0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
                i += 2;
            } else {
                out.error();  // the unit is read again on its own
            }
            continue;
        }
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            leadSurrogate = std::int32_t(unit);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out.error();
        } else {
            out.emit(unit);
        }
    }
    if (end == End::More) return leadSurrogate >= 0 ? i - 2 : i;  // a lead surrogate waits for its trail
    // A waiting lead surrogate and an odd last byte together make one error.
    if (leadSurrogate >= 0 || i < bytes.size()) out.error();
    return bytes.size();
}

}  // namespace

// A sequence cut off at the end makes the answer false, and empty input is well formed.
bool isWellFormedUtf8(Input bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::size_t decodeUtf8(Input bytes, Output& out, End end) {
    std::size_t start = 0;  // the start of the well-formed run not yet copied
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        if (const std::size_t length = sequenceLength(bytes, i); length != 0) {
            i += length;
            continue;
        }
        // With E2 82 at the end this is 2 and reaches the end, so End::More leaves both bytes
        // unread, while End::Final reports one error for them.
        const std::size_t malformed = malformedLength(bytes, i);
        // A valid start that the end cuts off waits for its next bytes.
        if (end == End::More && bytes[i] >= 0xC2 && bytes[i] <= 0xF4 && i + malformed == bytes.size()) break;
        out.appendUtf8(bytes.subspan(start, i - start));
        i += malformed;
        out.error();
        start = i;
    }
    out.appendUtf8(bytes.subspan(start, i - start));
    return i;
}

std::size_t decodeUtf16Le(Input bytes, Output& out, End end) { return decodeUtf16(bytes, false, out, end); }
std::size_t decodeUtf16Be(Input bytes, Output& out, End end) { return decodeUtf16(bytes, true, out, end); }

}  // namespace text_codec::decode
