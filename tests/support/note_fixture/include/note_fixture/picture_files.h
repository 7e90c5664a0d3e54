#pragma once
// Reading back the picture files a library writes, for tests that cannot link an image codec:
// PNG files of 8-bit samples decoded in full (every filter type, no interlacing), and the size
// of a JPEG file from its frame header. Written from the formats; shares no code with notecore.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iw::test {

struct DecodedPng {
    int width = 0;
    int height = 0;
    int channels = 0;                 // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
    std::vector<std::uint8_t> samples;  // rows top to bottom, channels in the file's order

    const std::uint8_t* at(int x, int y) const {
        return samples.data() + (std::size_t(y) * width + std::size_t(x)) * channels;
    }
};

// None for anything but an 8-bit, non-interlaced PNG that decodes.
std::optional<DecodedPng> readPng(std::string_view bytes);

struct JpegSize {
    int width = 0;
    int height = 0;
    int components = 0;
};
// The size of the first frame (SOF0 to SOF2); none when the bytes are no JPEG.
std::optional<JpegSize> readJpegSize(std::string_view bytes);

}  // namespace iw::test
