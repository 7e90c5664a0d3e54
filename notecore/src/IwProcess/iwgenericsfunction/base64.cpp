#include "IwProcess/iwgenericsfunction/base64.h"

#include <algorithm>

namespace notecore {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';

}  // namespace

Base64Decoder::Base64Decoder() {
    for (std::size_t index = 0; index < kAlphabet.size(); ++index) {
        characters_[index] = kAlphabet[index];
        indices_[static_cast<unsigned char>(kAlphabet[index])] = static_cast<std::uint8_t>(index);
    }
}

std::string base64Encode(const Base64Decoder& codec, std::string_view text) {
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    std::size_t at = 0;
    for (; at + 3 <= text.size(); at += 3) {
        const std::uint8_t b0 = byteAt(at), b1 = byteAt(at + 1), b2 = byteAt(at + 2);
        out += codec.characterOf(b0 >> 2);
        out += codec.characterOf(static_cast<std::uint8_t>(((b0 & 3) << 4) | (b1 >> 4)));
        out += codec.characterOf(static_cast<std::uint8_t>(((b1 & 15) << 2) | (b2 >> 6)));
        out += codec.characterOf(b2 & 63);
    }
    const std::size_t remaining = text.size() - at;
    if (remaining == 1) {
        const std::uint8_t b0 = byteAt(at);
        out += codec.characterOf(b0 >> 2);
        out += codec.characterOf(static_cast<std::uint8_t>((b0 & 3) << 4));
        out.append(2, kPadding);
    } else if (remaining == 2) {
        const std::uint8_t b0 = byteAt(at), b1 = byteAt(at + 1);
        out += codec.characterOf(b0 >> 2);
        out += codec.characterOf(static_cast<std::uint8_t>(((b0 & 3) << 4) | (b1 >> 4)));
        out += codec.characterOf(static_cast<std::uint8_t>((b1 & 15) << 2));
        out += kPadding;
    }
    return out;
}

std::string base64DecodeQuad(const Base64Decoder& codec, std::string_view group) {
    if (group.size() <= 1) return std::string(group);
    std::uint8_t values[4] = {};
    for (std::size_t at = 0; at < group.size() && at < 4; ++at) values[at] = codec.indexOf(group[at]);
    const char bytes[3] = {
        static_cast<char>((values[0] << 2) | (values[1] >> 4)),
        static_cast<char>((values[1] << 4) | (values[2] >> 2)),
        static_cast<char>((values[2] << 6) | values[3]),
    };
    return std::string(bytes, std::min<std::size_t>(group.size(), 4) - 1);
}

std::string base64Decode(const Base64Decoder& codec, std::string_view text) {
    if (text.empty()) return "none";
    while (!text.empty() && text.back() == kPadding) text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    for (std::size_t at = 0; at < text.size(); at += 4) out += base64DecodeQuad(codec, text.substr(at, 4));
    return out;
}

}  // namespace notecore
