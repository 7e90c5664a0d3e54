#pragma once
// Run-length streams of layer bitmaps built pair by pair from the format, for tests:
//
//     RleStreamBuilder stream;
//     stream.run(0xFF, 20000);        // 62 FF, 62 9B, 62 1F
//     stream.pair(0x63, 0x7F);        // a length byte the library never writes
//     stream.oddByte(0x61);
//
// A stream is (code, length byte) pairs; bit 7 of the length byte set means
// ((L & 0x7F) + 1) * 128 pixels, else L + 1 pixels. Codes are pixel values with 0x00/0x61,
// 0xFF/0x62, 0x30/0x63, 0x50/0x64, 0xFE/0x65, 0x01/0x66, 0x31/0x67, 0x51/0x68 swapped. The
// builder checks nothing and shares no code with notecore.

#include <cstdint>
#include <string>
#include <string_view>

namespace iw::test {

// The stream code of a pixel value (and the pixel value of a code: the swap is its own inverse).
unsigned char rleCodeOf(unsigned char pixel);

class RleStreamBuilder {
public:
    // One pair as given.
    RleStreamBuilder& pair(unsigned char code, unsigned char lengthByte);
    // A run of pixels of the value, split as the format's encoder splits it: 16384-pixel pairs,
    // then one pair of whole 128s, then one pair of the rest.
    RleStreamBuilder& run(unsigned char pixel, std::uint64_t pixels);
    // A single trailing byte (a damaged stream).
    RleStreamBuilder& oddByte(unsigned char byte);

    const std::string& bytes() const { return bytes_; }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }
    std::uint64_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// The reference stream of the pixels: every maximal run of equal values, pixel by pixel.
std::string referenceRleEncode(std::string_view pixels);

}  // namespace iw::test
