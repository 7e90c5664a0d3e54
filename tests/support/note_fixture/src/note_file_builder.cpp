/*
 * Builds a note file in memory as one growing byte string and returns the offset at which each
 * piece starts. Blocks refer to one another by these offsets, written as decimal text, so data
 * must be written before the block that names it. The footer comes after the blocks it lists, and
 * the tail after that, carrying the footer's offset in binary. The patch and truncate calls alter
 * bytes already laid down.
 */
#include "note_fixture/note_file_builder.h"

#include "note_fixture/annotation_blocks.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace iw::test {

// Little-endian on every host: 300 becomes 2C 01 00 00. The unsigned copy makes the shifts plain
// bit moves, so -1 gives four FF bytes.
std::string int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int at = 0; at < 4; ++at) bytes[at] = static_cast<char>((bits >> (8 * at)) & 0xFF);
    return bytes;
}

std::int32_t NoteFileBuilder::append(std::string_view bytes) {
    const std::int32_t offset = size();
    bytes_.append(bytes);
    return offset;
}

std::int32_t NoteFileBuilder::header(std::string_view typeWord, std::string_view version) {
    const std::int32_t offset = append(typeWord);
    append(version);
    return offset;
}

std::int32_t NoteFileBuilder::legacyHeader() { return append(kLegacyVersion); }

std::int32_t NoteFileBuilder::moduleBlock(const TextItems& items) {
    std::string payload;
    for (const auto& [key, value] : items) payload += "<" + key + ":" + value + ">";
    return rawBlock(payload);
}

std::int32_t NoteFileBuilder::rawBlock(std::string_view payload) {
    // The length counts the payload alone, so a 5-byte payload takes 9 bytes, and the returned
    // offset is that of the length word.
    const std::int32_t offset = lengthWord(static_cast<std::int32_t>(payload.size()));
    append(payload);
    return offset;
}

std::int32_t NoteFileBuilder::dataBlock(std::string_view bytes) { return rawBlock(bytes); }

std::int32_t NoteFileBuilder::base64Block(std::string_view text) { return dataBlock(base64Text(text)); }

std::int32_t NoteFileBuilder::blockWithData(TextItems items, std::string_view siteKey, std::string_view bytes) {
    // The data goes in first because its offset becomes an item of the module block. Empty bytes
    // write no data block and leave the item as the caller gave it.
    if (!bytes.empty()) setItem(items, siteKey, std::to_string(dataBlock(bytes)));
    return moduleBlock(items);
}

std::int32_t NoteFileBuilder::titleBlock(TextItems items, std::string_view bitmap) {
    return blockWithData(std::move(items), "TITLEBITMAP", bitmap);
}
std::int32_t NoteFileBuilder::keywordBlock(TextItems items, std::string_view text) {
    return blockWithData(std::move(items), "KEYWORDSITE", text);
}
std::int32_t NoteFileBuilder::linkBlock(TextItems items, std::string_view bitmap) {
    return blockWithData(std::move(items), "LINKBITMAP", bitmap);
}

std::int32_t NoteFileBuilder::layerBlock(std::string_view name, std::string_view bitmap) {
    // Offset 0 stands for no bitmap; once a header fills the start of the file, no block can land
    // there.
    const std::int32_t bitmapOffset = bitmap.empty() ? 0 : dataBlock(bitmap);
    const std::string layerName(name);
    return moduleBlock({{"LAYERTYPE", layerName}, {"LAYERPROTOCOL", "MORVO_RLE"}, {"LAYERNAME", layerName},
                        {"LAYERPATH", "0"}, {"LAYERBITMAP", std::to_string(bitmapOffset)},
                        {"LAYERVECTORGRAPH", "0"}, {"LAYERRECOGN", "0"}});
}

std::int32_t NoteFileBuilder::rawBytes(std::string_view bytes) { return append(bytes); }

std::int32_t NoteFileBuilder::lengthWord(std::int32_t length) { return append(int32Bytes(length)); }

std::int32_t NoteFileBuilder::footer(const OffsetItems& items) {
    std::string payload;
    for (const auto& [key, offset] : items) payload += "<" + key + ":" + std::to_string(offset) + ">";
    return rawBlock(payload);
}

std::int32_t NoteFileBuilder::tail(std::string_view word, std::int32_t footerOffset) {
    const std::int32_t offset = append(word);
    append(int32Bytes(footerOffset));
    return offset;
}

void NoteFileBuilder::patchBytes(std::int32_t offset, std::string_view bytes) {
    const auto at = static_cast<std::size_t>(offset);
    // Zero bytes fill any gap: a 4-byte patch at 12 in a 10-byte file grows it to 16. Without
    // this, replace would throw for a start past the end.
    if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size());
    bytes_.replace(at, bytes.size(), bytes);
}

void NoteFileBuilder::patchInt32(std::int32_t offset, std::int32_t value) { patchBytes(offset, int32Bytes(value)); }

void NoteFileBuilder::truncate(std::size_t size) { bytes_.resize(std::min(size, bytes_.size())); }

void NoteFileBuilder::writeFile(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    // Closing flushes the buffer, so the one check below catches a failed open, write or flush.
    out.close();
    if (!out) throw std::runtime_error("cannot write fixture " + path.string());
}

}  // namespace iw::test
