/*
 * Builds an .ico in memory and puts it on disk. encodeIcon asks the draw callback for the pixels
 * of each size, packs them with zlib into a PNG, and lays out a header, one directory entry per
 * image and then the PNG blobs in the same order. writeIcon encodes first and touches the disk
 * only afterwards.
 */
#include "drawn_icons/icon_file.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace iw::drawn_icons {
namespace {

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t number) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(number >> shift));
}

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t number, int width) {
    for (int index = 0; index < width; ++index) out.push_back(static_cast<std::uint8_t>(number >> (8 * index)));
}

// The length counts the data alone, while the CRC covers the type and the data, so start is taken
// after the length is appended. Empty data, as for IEND, gives length 0 and a CRC over the four
// type bytes.
void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBig32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& pixels, int size) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < size; ++y) {
        rows.push_back(0);  // no filter
        // pixels must hold size * size * 4 bytes. For size 16 a row is 64 bytes plus its filter
        // byte, so rows ends up with 16 * 65 = 1040 bytes.
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * size * 4;
        rows.insert(rows.end(), row, row + size * 4);
    }
    // compressBound gives the worst case, so the buffer is large enough for compress2, which then
    // overwrites packedSize with the real length; the resize drops the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) std::abort();
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(size));
    putBig32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

std::vector<std::uint8_t> encodeIcon(const DrawAtSize& draw, std::span<const int> sizes) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : sizes) images.push_back(encodePng(draw(size), size));
    std::vector<std::uint8_t> icon;
    putLittle(icon, 0, 2);  // reserved
    putLittle(icon, 1, 2);  // an icon
    putLittle(icon, static_cast<std::uint32_t>(sizes.size()), 2);
    // Image data starts after the 6-byte header and 16 bytes per entry, so three sizes start at 6
    // + 48 = 54. Each entry moves offset on by its image's length, which holds only while the
    // images are appended in the order of sizes.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        const int size = sizes[index];
        icon.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));  // 0 stands for 256
        icon.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        icon.push_back(0);  // no palette
        icon.push_back(0);
        putLittle(icon, 1, 2);   // planes
        putLittle(icon, 32, 2);  // bits per pixel
        putLittle(icon, static_cast<std::uint32_t>(images[index].size()), 4);
        putLittle(icon, offset, 4);
        offset += static_cast<std::uint32_t>(images[index].size());
    }
    for (const std::vector<std::uint8_t>& image : images) icon.insert(icon.end(), image.begin(), image.end());
    return icon;
}

bool writeIcon(const std::filesystem::path& path, const DrawAtSize& draw, std::span<const int> sizes) {
    const std::vector<std::uint8_t> icon = encodeIcon(draw, sizes);
    // Written beside the file and moved over it, so a failed run leaves the kept icon whole.
    std::filesystem::path sibling = path;
    sibling += ".new";
    std::error_code failed;
    {
        std::ofstream out(sibling, std::ios::binary);
        out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
        // Closing flushes the last buffered bytes, so a full disk shows in the stream's state
        // before it is tested; a failed open shows there too.
        out.close();
        if (!out) {
            std::filesystem::remove(sibling, failed);
            return false;
        }
    }
    std::filesystem::rename(sibling, path, failed);
    return !failed;
}

}  // namespace iw::drawn_icons
