/*
 * Builds a comic archive in memory: page() only records sizes and colours, and bytes() encodes
 * each page with solidPng and hands the named results to zipBytes. write() encodes afresh and
 * passes the bytes to writeFileBytes.
 */
#include "epub_fixture/cbz_builder.h"

#include "zip_bytes.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace iw::test {
namespace {

// Most significant byte first, as PNG wants it: 300 becomes 00 00 01 2C.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data, so those two are
// joined first. The type must have four characters.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string solidPng(int width, int height, std::uint32_t rgb) {
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // The brace list keeps the zero bytes, at which a plain C string would end.
    header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter method, no interlace

    // Each row: filter type 0, then its pixels.
    std::string row(1 + 3 * static_cast<size_t>(width), '\0');
    for (int x = 0; x < width; ++x) {
        row[1 + 3 * x] = static_cast<char>((rgb >> 16) & 0xFF);
        row[2 + 3 * x] = static_cast<char>((rgb >> 8) & 0xFF);
        row[3 + 3 * x] = static_cast<char>(rgb & 0xFF);
    }
    std::string raw;
    raw.reserve(row.size() * height);
    for (int y = 0; y < height; ++y) raw += row;
    // compressBound gives the worst case for the buffer. compress then sets packedSize to the
    // length really used, and the string is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        throw std::runtime_error("png: cannot compress");
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

CbzBuilder& CbzBuilder::page(int width, int height, std::uint32_t rgb) {
    pages_.push_back({width, height, rgb});
    return *this;
}

// Takes an index from 0, so 0 gives "page001.png". The padding keeps names in page order when
// sorted, up to 999 pages.
std::string CbzBuilder::pageFile(int page) {
    char name[32];
    std::snprintf(name, sizeof name, "page%03d.png", page + 1);
    return name;
}

std::string CbzBuilder::bytes() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < pages_.size(); ++i)
        entries.emplace_back(pageFile(static_cast<int>(i)), solidPng(pages_[i].width, pages_[i].height, pages_[i].rgb));
    return zipBytes(entries, false);
}

void CbzBuilder::write(const std::string& path) const { writeFileBytes(path, bytes()); }

}  // namespace iw::test
