/*
 * Walks the chunks of a PNG held in memory and gathers what is needed to pass its compressed
 * pixels on without inflating them: size, depth, channels, palette and the joined IDAT data. The
 * chunk loop checks bounds and CRC, readHeader turns the first chunk into fields, and the checks
 * after the loop rely on the colour type from that header. A picture that cannot be carried ends
 * in nullopt, on which the PDF writer falls back to decoding and drawing its pages.
 */
#include <plugin_note/domain/utils/png_image_stream.h>

#include <QtEndian>

#include <zlib.h>

#include <cstdint>

namespace iw::note {
namespace {

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype signatureSize = 8;
constexpr qsizetype ihdrSize = 13;

// PNG colour types (IHDR byte 9).
constexpr int greyType = 0;
constexpr int rgbType = 2;
constexpr int paletteType = 3;
constexpr int greyAlphaType = 4;
constexpr int rgbAlphaType = 6;

std::uint32_t bigEndian32(const char* bytes) { return qFromBigEndian<std::uint32_t>(bytes); }

// 16-bit samples pass without alpha but not with it, so a picture with alpha is 8-bit from here
// on, and the code that splits colour from alpha relies on that.
bool depthAllowed(int type, int depth) {
    switch (type) {
    case greyType: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case rgbType: return depth == 8 || depth == 16;
    case paletteType: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case greyAlphaType:
    case rgbAlphaType: return depth == 8;
    default: return false;
    }
}

// The header's fields into stream; false for a picture that cannot be carried.
bool readHeader(const char* data, PngImageStream& stream, int& type) {
    const std::uint32_t width = bigEndian32(data);
    const std::uint32_t height = bigEndian32(data + 4);
    stream.bitDepth = static_cast<unsigned char>(data[8]);
    type = static_cast<unsigned char>(data[9]);
    const bool standard = data[10] == 0 && data[11] == 0;  // deflate, adaptive filters
    const bool interlaced = data[12] != 0;
    // Checked while still unsigned, since a larger value would not fit the int of QSize.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
    if (!standard || interlaced || !depthAllowed(type, stream.bitDepth)) return false;
    stream.size = QSize(static_cast<int>(width), static_cast<int>(height));
    stream.colours = type == rgbType || type == rgbAlphaType ? 3 : 1;
    stream.alpha = type == greyAlphaType || type == rgbAlphaType;
    return true;
}

}  // namespace

std::optional<PngImageStream> readPngImageStream(const QByteArray& file) {
    if (!file.startsWith(QByteArray::fromRawData(signature, signatureSize))) return std::nullopt;
    PngImageStream stream;
    int type = -1;
    bool ended = false;
    qsizetype at = signatureSize;
    while (!ended) {
        if (file.size() - at < 12) return std::nullopt;  // length, type and CRC of the next chunk
        const std::uint32_t length = bigEndian32(file.constData() + at);
        // Compared with what is left after the 12 fixed bytes, so a wrong length cannot send the
        // CRC or a copy past the end.
        if (length > static_cast<std::uint32_t>(file.size() - at - 12)) return std::nullopt;
        const char* kind = file.constData() + at + 4;
        const char* data = kind + 4;
        const auto crcCovered = static_cast<uInt>(length + 4);
        if (crc32(0, reinterpret_cast<const Bytef*>(kind), crcCovered) != bigEndian32(data + length)) return std::nullopt;
        const QByteArray name = QByteArray::fromRawData(kind, 4);
        const bool first = at == signatureSize;
        // Refuses a file that starts with another chunk as well as a second IHDR later on, so type
        // is known before a PLTE is judged.
        if (first != (name == "IHDR")) return std::nullopt;
        if (name == "IHDR") {
            if (length != ihdrSize || !readHeader(data, stream, type)) return std::nullopt;
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length == 0) return std::nullopt;
            if (type == paletteType) stream.palette = QByteArray(data, length);  // else only a hint
        } else if (name == "IDAT") {
            // A PNG may split its zlib stream over several IDAT chunks; joined in file order they
            // form one stream again.
            stream.compressed.append(data, length);
        } else if (name == "IEND") {
            ended = true;
        } else if (name == "tRNS" || (name[0] & 0x20) == 0) {
            // A transparent colour needs an alpha mask; an unknown critical chunk may change the
            // pixels. Other ancillary chunks (gamma, colour profile, text) change nothing here.
            return std::nullopt;
        }
        // An IHDR with its 13 bytes of data moves at from 8 to 33.
        at += 12 + static_cast<qsizetype>(length);
    }
    const bool paletteNeeded = type == paletteType;
    if (stream.compressed.isEmpty() || paletteNeeded != !stream.palette.isEmpty()) return std::nullopt;
    // A 4-bit picture can index 16 colours, so a palette of 17 is refused.
    if (paletteNeeded && stream.palette.size() / 3 > (1 << stream.bitDepth)) return std::nullopt;
    return stream;
}

}  // namespace iw::note
