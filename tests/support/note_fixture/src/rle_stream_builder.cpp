/*
 * Encodes pixels as pairs of a code and a length byte. The encoder finds each stretch of equal
 * pixels and hands it to run(), which splits its length into as many pairs as needed.
 */
#include "note_fixture/rle_stream_builder.h"

#include <array>
#include <utility>

namespace iw::test {

// Swaps the two values of a table pair and leaves others alone. No value is in two pairs, so the
// mapping stays one-to-one and undoes itself: 0x00 gives 0x61, and 0x61 gives 0x00.
unsigned char rleCodeOf(unsigned char pixel) {
    static constexpr std::array<std::pair<unsigned char, unsigned char>, 8> swaps = {{
        {0x00, 0x61}, {0xFF, 0x62}, {0x30, 0x63}, {0x50, 0x64}, {0xFE, 0x65}, {0x01, 0x66}, {0x31, 0x67}, {0x51, 0x68},
    }};
    for (const auto& [value, code] : swaps) {
        if (pixel == value) return code;
        if (pixel == code) return value;
    }
    return pixel;
}

RleStreamBuilder& RleStreamBuilder::pair(unsigned char code, unsigned char lengthByte) {
    bytes_.push_back(static_cast<char>(code));
    bytes_.push_back(static_cast<char>(lengthByte));
    return *this;
}

// 16684 pixels become 0xFF (16384), 0x81 (2 * 128) and 0x2B (44). The middle byte stops at 0xFE,
// so it can't be mistaken for a full 16384. Zero pixels append nothing.
RleStreamBuilder& RleStreamBuilder::run(unsigned char pixel, std::uint64_t pixels) {
    const unsigned char code = rleCodeOf(pixel);
    for (std::uint64_t full = 0; full < pixels / 16384; ++full) pair(code, 0xFF);
    const std::uint64_t hundreds = pixels % 16384 / 128;
    if (hundreds > 0) pair(code, static_cast<unsigned char>(0x80 | (hundreds - 1)));
    const std::uint64_t rest = pixels % 128;
    if (rest > 0) pair(code, static_cast<unsigned char>(rest - 1));
    return *this;
}

RleStreamBuilder& RleStreamBuilder::oddByte(unsigned char byte) {
    bytes_.push_back(static_cast<char>(byte));
    return *this;
}

std::string referenceRleEncode(std::string_view pixels) {
    RleStreamBuilder stream;
    // Plain pointers: a debug build calls a function per string_view index, and tests encode
    // whole pages by the hundred.
    const char* const end = pixels.data() + pixels.size();
    for (const char* start = pixels.data(); start != end;) {
        const char* next = start + 1;
        while (next != end && *next == *start) ++next;
        stream.run(static_cast<unsigned char>(*start), static_cast<std::uint64_t>(next - start));
        start = next;
    }
    return stream.bytes();
}

}  // namespace iw::test
