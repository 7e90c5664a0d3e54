#pragma once
// The decoders behind decode_with_encoding and the stream decoders. Each turns bytes into UTF-8
// text, putting one U+FFFD for each malformed or unmapped sequence (as the encoding standard's
// decoders do) and noting that one occurred, and answers how many bytes it read.
//
// At End::Final the input is the rest of the text: a sequence cut off by its end is malformed
// and every byte is read. At End::More more bytes follow: a sequence cut off by the end is left
// unread, so the caller hands it over again in front of the next bytes. The stateful 7-bit
// decoders (ISO-2022-JP, HZ) and the replacement decoder read nothing before End::Final.

#include <cstdint>
#include <span>
#include <string>

namespace text_codec::decode {

using Input = std::span<const std::uint8_t>;

class Output {
public:
    explicit Output(std::size_t expectedBytes) { text_.reserve(expectedBytes); }

    void emit(char32_t codePoint) {
        if (codePoint < 0x80) {
            text_.push_back(char(codePoint));
        } else if (codePoint < 0x800) {
            text_.push_back(char(0xC0 | (codePoint >> 6)));
            text_.push_back(char(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            text_.push_back(char(0xE0 | (codePoint >> 12)));
            text_.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
            text_.push_back(char(0x80 | (codePoint & 0x3F)));
        } else {
            text_.push_back(char(0xF0 | (codePoint >> 18)));
            text_.push_back(char(0x80 | ((codePoint >> 12) & 0x3F)));
            text_.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
            text_.push_back(char(0x80 | (codePoint & 0x3F)));
        }
    }
    void error() {
        malformed_ = true;
        emit(0xFFFD);
    }
    void appendUtf8(Input bytes) { text_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

    bool malformed() const { return malformed_; }
    std::string& text() { return text_; }

private:
    std::string text_;
    bool malformed_ = false;
};

enum class End { More, Final };

using Decoder = std::size_t (*)(Input, Output&, End);

bool isWellFormedUtf8(Input bytes);
std::size_t decodeUtf8(Input bytes, Output& out, End end);
std::size_t decodeUtf16Le(Input bytes, Output& out, End end);
std::size_t decodeUtf16Be(Input bytes, Output& out, End end);

// Bytes 00-7F as themselves, every other byte U+FFFD.
std::size_t decodeAscii(Input bytes, Output& out, End end);
// Every byte as the code point of the same value.
std::size_t decodeLatin1(Input bytes, Output& out, End end);
std::size_t decodeUserDefined(Input bytes, Output& out, End end);
// The standard's replacement encoding: data becomes one U+FFFD.
std::size_t decodeReplacement(Input bytes, Output& out, End end);

std::size_t decodeGb18030(Input bytes, Output& out, End end);
std::size_t decodeBig5(Input bytes, Output& out, End end);
std::size_t decodeEucJp(Input bytes, Output& out, End end);
std::size_t decodeIso2022Jp(Input bytes, Output& out, End end);
std::size_t decodeShiftJis(Input bytes, Output& out, End end);
std::size_t decodeEucKr(Input bytes, Output& out, End end);
// HZ (RFC 1843), GB 2312 in 7-bit form between "~{" and "~}".
std::size_t decodeHz(Input bytes, Output& out, End end);

// The single-byte decoders, by the standard's index name ("windows-1252", "koi8-u", …); null for
// an index there is none of.
Decoder singleByteDecoder(const char* indexName);

}  // namespace text_codec::decode
