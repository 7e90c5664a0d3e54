#pragma once
// A note or mark file assembled verb by verb, for tests:
//
//     NoteFileBuilder file;
//     file.header("note", "IW_FILE_VER_20260016");
//     const auto feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
//     const auto footer = file.footer({{"FILE_FEATURE", feature}});
//     file.tail("tail", footer);
//     file.writeFile(path);
//
// Every verb appends at the end (patch and truncate excepted) and returns the offset where
// its bytes start: for a block, the offset of its length word. The builder checks nothing, so
// it can make broken files as easily as good ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace iw::test {

class NoteFileBuilder {
public:
    using TextItems = std::vector<std::pair<std::string, std::string>>;
    using OffsetItems = std::vector<std::pair<std::string, std::int32_t>>;

    static constexpr std::string_view kLegacyVersion = "IW_FILE_ASA_20190529";

    // The type word and the version field as given (any bytes, zero bytes included).
    std::int32_t header(std::string_view typeWord, std::string_view version);
    // The 20 bytes that start a file of the format before the current one.
    std::int32_t legacyHeader();

    // A block of "<key:value>" items in the given order.
    std::int32_t moduleBlock(const TextItems& items);
    // A block with exactly this payload.
    std::int32_t rawBlock(std::string_view payload);
    // A block of arbitrary bytes.
    std::int32_t dataBlock(std::string_view bytes);
    // A block holding the standard Base64 form ("=" padded) of the text, as the HIGHLIGHTINFO
    // block stores it.
    std::int32_t base64Block(std::string_view text);
    // A layer: a data block of the bitmap bytes (RLE pairs, or an image file for a user style),
    // then the layer's block naming it, whose offset it returns. Empty bytes: no bitmap block
    // and LAYERBITMAP 0.
    std::int32_t layerBlock(std::string_view name, std::string_view bitmap);
    // A title, keyword or link: the data block of the bytes (the title's or link's RLE bitmap,
    // the keyword's text) when there are any, then the module block of the items with
    // TITLEBITMAP, KEYWORDSITE or LINKBITMAP set to the data block's offset. Without bytes the
    // items are written as given. Returns the module block's offset.
    std::int32_t titleBlock(TextItems items, std::string_view bitmap);
    std::int32_t keywordBlock(TextItems items, std::string_view text);
    std::int32_t linkBlock(TextItems items, std::string_view bitmap);
    // Bytes as they are, with no length word (the stroke blocks of the oldest notes).
    std::int32_t rawBytes(std::string_view bytes);
    // A length word with no payload behind it.
    std::int32_t lengthWord(std::int32_t length);
    // A footer block, its items "<key:offset>" in the given order.
    std::int32_t footer(const OffsetItems& items);
    // The 4-byte tail word and the footer offset.
    std::int32_t tail(std::string_view word, std::int32_t footerOffset);

    void patchBytes(std::int32_t offset, std::string_view bytes);
    void patchInt32(std::int32_t offset, std::int32_t value);
    void truncate(std::size_t size);

    const std::string& bytes() const { return bytes_; }
    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    // Writes the bytes to path, replacing any file there. Throws std::runtime_error on failure.
    void writeFile(const std::filesystem::path& path) const;

private:
    std::int32_t append(std::string_view bytes);
    std::int32_t blockWithData(TextItems items, std::string_view siteKey, std::string_view bytes);

    std::string bytes_;
};

// The little-endian bytes of an int32, as every integer of a note file is stored.
std::string int32Bytes(std::int32_t value);

}  // namespace iw::test
