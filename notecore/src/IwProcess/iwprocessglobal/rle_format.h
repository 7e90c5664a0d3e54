#pragma once
// The run-length stream of layer, title and link bitmaps ("MORVO_RLE"), as named constants.
// docs/notecore-layers.md describes it in prose.
//
//   stream   (code, length byte) pairs back to back; no header, no terminator
//   code     the pixel value through kCodeTable (kOldCodeTable decodes streams of files
//            before IW_FILE_VER_20230015)
//   length   bit 7 set: ((L & 0x7F) + 1) * 128 pixels, else L + 1 pixels
//
// A run of one value may be split over several pairs with the same code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace notecore::rle {

inline constexpr std::size_t kPairSize = 2;
inline constexpr unsigned kLongRunBit = 0x80;
inline constexpr unsigned kLengthMask = 0x7F;
inline constexpr std::uint64_t kShortRunMax = 128;   // pixels of one pair without kLongRunBit
inline constexpr std::uint64_t kLongRunUnit = 128;   // pixels per step of a long pair
inline constexpr std::uint64_t kLongRunMax = 16384;  // pixels of the pair (code, 0xFF)

inline constexpr unsigned char kTransparent = 0xFF;

// Pixel values and their codes; kCodeTable swaps each pair and keeps every other value.
struct CodePair {
    unsigned char pixel;
    unsigned char code;
};
inline constexpr std::array<CodePair, 8> kSwappedCodes = {{
    {0x00, 0x61}, {0xFF, 0x62}, {0x30, 0x63}, {0x50, 0x64},
    {0xFE, 0x65}, {0x01, 0x66}, {0x31, 0x67}, {0x51, 0x68},
}};

// The codes of streams written before IW_FILE_VER_20230015 and the pixels they decode to; every
// other code decodes to kTransparent. The greys were stored as the codes of 0x30, 0x31, 0x50
// and 0x51 and come out as today's grey values.
inline constexpr std::array<CodePair, 8> kOldCodes = {{
    {0x00, 0x61}, {0xFF, 0x62}, {0x9D, 0x63}, {0xC9, 0x64},
    {0xFE, 0x65}, {0x01, 0x66}, {0x9E, 0x67}, {0xCA, 0x68},
}};

using ByteTable = std::array<unsigned char, 256>;

// Pixel to code and, being its own inverse, code to pixel.
inline constexpr ByteTable kCodeTable = [] {
    ByteTable table{};
    for (std::size_t value = 0; value < table.size(); ++value) table[value] = static_cast<unsigned char>(value);
    for (const CodePair& pair : kSwappedCodes) {
        table[pair.pixel] = pair.code;
        table[pair.code] = pair.pixel;
    }
    return table;
}();

// Code to pixel for streams before IW_FILE_VER_20230015.
inline constexpr ByteTable kOldCodeTable = [] {
    ByteTable table{};
    table.fill(kTransparent);
    for (const CodePair& pair : kOldCodes) table[pair.code] = pair.pixel;
    return table;
}();

// The first version whose streams decode with kCodeTable.
inline constexpr std::string_view kFirstCodeTableVersion = "IW_FILE_VER_20230015";

// For each code of an old stream, the code under kCodeTable of the pixel it decodes to: a stream
// mapped pair by pair through it decodes under kCodeTable to the pixels it gave under
// kOldCodeTable, with the same pairs and lengths.
inline constexpr ByteTable kOldToCurrentCode = [] {
    ByteTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = kCodeTable[kOldCodeTable[code]];
    return table;
}();

// Maps an old stream in place (every pair's code byte) so that it decodes to the same pixels
// under kCodeTable.
inline void recodeOldStream(unsigned char* stream, std::size_t size) {
    for (std::size_t at = 0; at + 1 < size; at += kPairSize) stream[at] = kOldToCurrentCode[stream[at]];
}

}  // namespace notecore::rle

namespace notecore {

// The decoding table a bitmap record passes in.
enum RLE_VERSION : std::int32_t {
    RLE_0 = 0,  // rle::kCodeTable
    RLE_1 = 1,  // rle::kOldCodeTable
};

// RLE_1 for files whose version sorts below IW_FILE_VER_20230015 over its first 20 characters.
inline RLE_VERSION rleVersionOfFile(std::string_view fileVersion) {
    const std::size_t compared = rle::kFirstCodeTableVersion.size();
    return fileVersion.substr(0, compared).compare(rle::kFirstCodeTableVersion) < 0 ? RLE_1 : RLE_0;
}

}  // namespace notecore
