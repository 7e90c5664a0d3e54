#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), in which the note files store titles,
// link and recognition texts. A codec object is made per use and never shared.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace notecore {

class Base64Decoder {
public:
    Base64Decoder();

    char characterOf(std::uint8_t index) const { return characters_[index & 63]; }
    // The alphabet index of a character; 0 for a character outside the alphabet.
    std::uint8_t indexOf(char character) const { return indices_[static_cast<unsigned char>(character)]; }

private:
    std::array<char, 64> characters_{};
    std::array<std::uint8_t, 256> indices_{};
};

// Standard Base64 of the text's bytes; empty for an empty text.
std::string base64Encode(const Base64Decoder& codec, std::string_view text);
// The decoded bytes; "none" for an empty input. Trailing "=" are dropped, the rest decoded in
// groups of four; characters outside the alphabet count as 0.
std::string base64Decode(const Base64Decoder& codec, std::string_view text);
// One group of one to four characters: four give three bytes, three two, two one; a single
// character is copied unchanged.
std::string base64DecodeQuad(const Base64Decoder& codec, std::string_view group);

}  // namespace notecore
