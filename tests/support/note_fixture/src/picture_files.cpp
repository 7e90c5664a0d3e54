/*
 * Reads pictures back: readPng decodes a PNG to raw samples, and readJpegSize walks a JPEG's
 * segments just far enough to find its dimensions. Both work on bytes in memory and return no
 * value for input they cannot handle. PNG decoding gathers the compressed chunks, inflates them in
 * one go and then undoes the row filters from top to bottom, since a row may depend on the decoded
 * row above it.
 */
#include "note_fixture/picture_files.h"

#include <zlib.h>

#include <cstdlib>

namespace iw::test {
namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    // Going through uint8_t first matters where char is signed: 0x89 would otherwise widen to
    // 0xFFFFFF89. The caller ensures that four bytes are there.
    const auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Gives 0 for other colour types, palette images among them, which readPng then refuses.
int channelsOf(int colourType) {
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

std::uint8_t paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    // Ties go to left, then up. For left 10, up 20 and upLeft 15 the estimate is 15, the distances
    // are 5, 5 and 0, and upLeft is chosen.
    if (toLeft <= toUp && toLeft <= toUpLeft) return std::uint8_t(left);
    return std::uint8_t(toUp <= toUpLeft ? up : upLeft);
}

}  // namespace

std::optional<DecodedPng> readPng(std::string_view bytes) {
    if (bytes.size() < 8 || bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::nullopt;
    DecodedPng png;
    std::string compressed;
    // A chunk has 12 bytes besides its data: length, type and checksum. The checksum is skipped,
    // not compared.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = bigEndian32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size()) return std::nullopt;
        const std::string_view data = bytes.substr(at + 8, length);
        if (type == "IHDR") {
            // Only 8-bit samples without interlacing are handled; the decoding below relies on
            // both.
            if (length < 13 || data[8] != 8 || data[12] != 0) return std::nullopt;
            png.width = int(bigEndian32(data, 0));
            png.height = int(bigEndian32(data, 4));
            png.channels = channelsOf(std::uint8_t(data[9]));
        } else if (type == "IDAT") {
            // The chunks form a single zlib stream, so they are joined before inflating.
            compressed += data;
        }
        at += 12 + length;
    }
    // A size of 2^31 or more has turned negative as an int and is refused here too.
    if (png.channels == 0 || png.width <= 0 || png.height <= 0) return std::nullopt;
    const std::size_t rowBytes = std::size_t(png.width) * png.channels;
    // Each row has one filter byte before its samples: 3 by 2 RGB pixels need (9 + 1) * 2 = 20
    // bytes.
    std::vector<std::uint8_t> raw((rowBytes + 1) * std::size_t(png.height));
    uLongf rawLength = uLongf(raw.size());
    if (uncompress(raw.data(), &rawLength, reinterpret_cast<const Bytef*>(compressed.data()), uLong(compressed.size())) !=
            Z_OK ||
        rawLength != raw.size())
        return std::nullopt;
    png.samples.resize(rowBytes * std::size_t(png.height));
    const std::size_t step = std::size_t(png.channels);
    for (int y = 0; y < png.height; ++y) {
        const std::uint8_t filter = raw[std::size_t(y) * (rowBytes + 1)];
        const std::uint8_t* in = raw.data() + std::size_t(y) * (rowBytes + 1) + 1;
        std::uint8_t* out = png.samples.data() + std::size_t(y) * rowBytes;
        // Points at decoded samples, not at the filtered input. The first row has none above it
        // and uses 0.
        const std::uint8_t* up = y > 0 ? out - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int left = i >= step ? out[i - step] : 0;
            const int above = up ? up[i] : 0;
            const int aboveLeft = up && i >= step ? up[i - step] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = left; break;
            case 2: predicted = above; break;
            case 3: predicted = (left + above) / 2; break;
            case 4: predicted = paeth(left, above, aboveLeft); break;
            default: return std::nullopt;
            }
            // The sum is meant to wrap at 256: 200 + 100 gives 44.
            out[i] = std::uint8_t(in[i] + predicted);
        }
    }
    return png;
}

std::optional<JpegSize> readJpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || std::uint8_t(bytes[0]) != 0xFF || std::uint8_t(bytes[1]) != 0xD8) return std::nullopt;
    for (std::size_t at = 2; at + 4 <= bytes.size();) {
        if (std::uint8_t(bytes[at]) != 0xFF) return std::nullopt;
        const std::uint8_t marker = std::uint8_t(bytes[at + 1]);
        const std::size_t length = std::size_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            if (at + 10 > bytes.size()) return std::nullopt;
            const auto word = [&](std::size_t i) {
                return int(std::uint8_t(bytes[i])) << 8 | int(std::uint8_t(bytes[i + 1]));
            };
            // The header stores height before width, so the later word comes first here.
            return JpegSize{word(at + 7), word(at + 5), std::uint8_t(bytes[at + 9])};
        }
        // The length includes its own two bytes but not the marker's two: a length of 16 moves on
        // by 18. Even a length of 0 advances, so the loop ends.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace iw::test
