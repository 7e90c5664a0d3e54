#pragma once
// The decoders behind decode_with_encoding. Each turns bytes into UTF-8 text in one pass,
// putting one U+FFFD for each malformed or unmapped sequence (as the encoding standard's
// decoders do) and noting that one occurred.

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

using Decoder = void (*)(Input, Output&);

bool isWellFormedUtf8(Input bytes);
void decodeUtf8(Input bytes, Output& out);
void decodeUtf16Le(Input bytes, Output& out);
void decodeUtf16Be(Input bytes, Output& out);

// Bytes 00-7F as themselves, every other byte U+FFFD.
void decodeAscii(Input bytes, Output& out);
// Every byte as the code point of the same value.
void decodeLatin1(Input bytes, Output& out);
void decodeUserDefined(Input bytes, Output& out);
// The standard's replacement encoding: data becomes one U+FFFD.
void decodeReplacement(Input bytes, Output& out);

void decodeGb18030(Input bytes, Output& out);
void decodeBig5(Input bytes, Output& out);
void decodeEucJp(Input bytes, Output& out);
void decodeIso2022Jp(Input bytes, Output& out);
void decodeShiftJis(Input bytes, Output& out);
void decodeEucKr(Input bytes, Output& out);
// HZ (RFC 1843), GB 2312 in 7-bit form between "~{" and "~}".
void decodeHz(Input bytes, Output& out);

// The single-byte decoders, by the standard's index name ("windows-1252", "koi8-u", …); null for
// an index there is none of.
Decoder singleByteDecoder(const char* indexName);

}  // namespace text_codec::decode
