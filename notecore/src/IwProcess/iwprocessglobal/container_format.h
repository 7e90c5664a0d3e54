#pragma once
// The container of ".note" and ".mark" files, as named constants. docs/notecore-container.md
// describes the layout in prose.
//
//   offset 0         type word ("note" or "mark"), 4 bytes
//   offset 4         format version, 20 bytes, no terminator
//   offset 24        blocks back to back: int32 payload length n, then n payload bytes
//   offset F         the footer: a module block naming the other blocks by key
//   size - 8         "tail"
//   size - 4         F as int32
//
// Every integer is 32-bit two's complement, little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace notecore::container {

inline constexpr std::string_view kNoteTypeWord = "note";
inline constexpr std::string_view kMarkTypeWord = "mark";
inline constexpr std::size_t kTypeWordSize = 4;
inline constexpr std::size_t kVersionSize = 20;
inline constexpr std::size_t kHeaderSize = kTypeWordSize + kVersionSize;
// Files of the format before this one start with these 20 bytes and have no type word.
inline constexpr std::string_view kLegacyVersion = "IW_FILE_ASA_20190529";

// Every block starts with its payload length; a block's offset is that of its length word.
inline constexpr std::size_t kLengthWordSize = 4;
// The same as a signed distance, for arithmetic on file offsets.
inline constexpr std::int64_t kLengthWordSpan = static_cast<std::int64_t>(kLengthWordSize);

inline constexpr std::string_view kTailWord = "tail";
inline constexpr std::size_t kTailSize = kTailWord.size() + 4;

// No file reaches this size; every offset fits an int32.
inline constexpr std::int64_t kFileSizeLimit = std::int64_t{1} << 31;

// Module block syntax: items "<key:value>" back to back, no escaping. Keys hold neither ':'
// nor '>'; values hold no '>'.
inline constexpr char kItemOpen = '<';
inline constexpr char kItemClose = '>';
inline constexpr char kKeyValueSeparator = ':';

// Whether the key can be written as it stands. One pass over it for both characters.
inline bool isWritableKey(std::string_view key) {
    for (const char character : key)
        if (character == kKeyValueSeparator || character == kItemClose) return false;
    return true;
}

// Footer keys. Values are decimal int32 offsets of blocks (0 names none), except DIRTY.
inline constexpr std::string_view kFileFeatureKey = "FILE_FEATURE";
inline constexpr std::string_view kPageKeyPrefix = "PAGE";        // + page number, from 1
inline constexpr std::string_view kTitleKeyPrefix = "TITLE_";     // + 4 page digits + position
inline constexpr std::string_view kKeywordKeyPrefix = "KEYWORD_"; // + 4 page digits + position
inline constexpr std::string_view kLinkOutKeyPrefix = "LINKO_";   // + 4 page digits + position
inline constexpr std::string_view kLinkInKeyPrefix = "LINKI_";    // + 4 page digits + position
inline constexpr std::string_view kStyleKeyPrefix = "STYLE_";     // + style name
inline constexpr std::string_view kCoverKeyPrefix = "COVER_";     // + 0 to 3
inline constexpr std::string_view kDirtyKey = "DIRTY";            // save counter, no offset
inline constexpr std::string_view kPdfStyleListKey = "PDFSTYLELIST";

inline std::array<unsigned char, 4> encodeInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

inline std::int32_t decodeInt32(const unsigned char* bytes) {
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(bits);
}

}  // namespace notecore::container
