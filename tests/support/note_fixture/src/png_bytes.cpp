/*
 * Builds a complete PNG in memory from raw samples. The rows are flattened, each behind a filter
 * byte, then deflated as one block by zlib. The signature follows, with a header chunk, one data
 * chunk and an empty end chunk, and chunk() frames each of the three with its length and CRC.
 */
#include "note_fixture/png_bytes.h"

#include <zlib.h>

#include <stdexcept>

namespace iw::test {
namespace {

std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts the data alone, while the CRC covers type and data. Empty data still gives 12
// bytes: length, type and CRC.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed + bigEndian32(static_cast<std::uint32_t>(crc));
}

int channelsOf(PngColour colour) {
    switch (colour) {
    case PngColour::Grey: return 1;
    case PngColour::GreyAlpha: return 2;
    case PngColour::Rgb: return 3;
    case PngColour::Rgba: return 4;
    }
    return 1;
}

}  // namespace

std::string pngBytes(int width, int height, PngColour colour, int bitDepth, const std::vector<std::uint16_t>& samples) {
    const auto rowSamples = static_cast<std::size_t>(width) * static_cast<std::size_t>(channelsOf(colour));
    // A 2 x 3 Rgb picture needs 2 * 3 * 3 = 18 samples; the check keeps the indexing below in
    // range.
    if (samples.size() != rowSamples * static_cast<std::size_t>(height)) throw std::invalid_argument("png samples");
    std::string rows;
    for (int row = 0; row < height; ++row) {
        rows += '\0';  // filter type 0
        for (std::size_t at = 0; at < rowSamples; ++at) {
            const std::uint16_t sample = samples[static_cast<std::size_t>(row) * rowSamples + at];
            // 16-bit samples go high byte first, 0x1234 as 12 34. Any other depth writes one byte
            // per sample, without packing.
            if (bitDepth == 16) rows += static_cast<char>(sample >> 8);
            rows += static_cast<char>(sample);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                 static_cast<uLong>(rows.size())) != Z_OK)
        throw std::runtime_error("png rows not compressed");
    // compress() has replaced the worst-case bound with the real size, so the unused tail is cut
    // off.
    packed.resize(packedSize);
    const std::string header = bigEndian32(static_cast<std::uint32_t>(width)) +
                               bigEndian32(static_cast<std::uint32_t>(height)) + static_cast<char>(bitDepth) +
                               static_cast<char>(colour) + std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

}  // namespace iw::test
