// A whole note file written through the library on a non-ASCII path is byte for byte the file
// the fixture builder makes from the format, reads back, and takes an appended edit.

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "adapter/wfile_dirs.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace notecore {
namespace {

using iw::test::NoteFileBuilder;
using iw::test::TempFolder;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Since 7 and 251 share no factor, the pattern runs through the values 0 to 250 and repeats after
// 251 bytes; position 36, for example, holds 252 % 251 = 1. That period does not divide a
// power-of-two buffer size, so a chunk repeated or shifted by such a size changes the bytes.
std::string patternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>(at * 7 % 251);
    return bytes;
}

// Offsets are stored in the container as 32-bit values, so the position is narrowed here to the
// type the blocks and the tail use.
std::int32_t positionOf(const IwStream& stream) { return static_cast<std::int32_t>(std::ftell(stream.get())); }

// Both readers take the offset of the block itself, not of its data. A failed read gives a marker
// text instead of an assertion, and the comparison in the test then shows which of the two steps
// failed.
std::string dataBlockAt(const std::string& path, std::int64_t offset) {
    std::uint64_t length = 0;
    if (!readLenFromFile(path.c_str(), offset, length)) return "<no length>";
    std::string data(length, '\0');
    if (!readDataFromFile(path.c_str(), offset, data.data(), data.size())) return "<no data>";
    return data;
}

// ASSERT macros cannot be used in a function that returns a value, so a failed read is recorded
// with EXPECT and the test goes on with whatever items were read.
ItemList moduleAt(const std::string& path, std::int64_t offset) {
    IwStream stream = iwfopen(path.c_str(), "rb");
    ItemList items;
    EXPECT_TRUE(readModuleItemFromFile(stream, items, offset));
    return items;
}

// The module reader gives every value back as text, so numeric offsets are turned into decimal
// strings before they are compared.
ItemList asText(const NoteFileBuilder::OffsetItems& items) {
    ItemList text;
    for (const auto& [key, offset] : items) text.emplace_back(key, std::to_string(offset));
    return text;
}

// Holds the offsets that writeThroughTheLibrary() records while writing. The two item orders and
// expectedFile() use them, so the file has to be written before any of those is called.
class ContainerRoundTrip : public testing::Test {
protected:
    const ItemList featureItems{{"MODULE_LABEL", "none"}, {"FILE_TYPE", "NOTE"}, {"FILE_ID", "F20260315093007042117"}};
    const std::string small = "x";
    // 70000 bytes is more than a 16-bit length can express, while the other block is a single
    // byte.
    const std::string large = patternBytes(70000);

    TempFolder folder;
    // Neither the subfolder nor the file exists yet. The folder member has to stay declared above
    // this one, because members are initialised in declaration order.
    const std::string path = (folder.path() / "Notizen ü" / "笔记 1.note").string();
    std::int32_t feature = 0, smallBlock = 0, largeBlock = 0, footer = 0;
    IwFileIndexModule index;

    // Writes the file the way the writers of whole files do.
    void writeThroughTheLibrary() {
        // Takes the path of the file, yet creates only the folders above it; the open that follows
        // needs them.
        ASSERT_TRUE(mkMutiDir(path.c_str()));
        IwStream stream = iwfopen(path.c_str(), "wb+");
        ASSERT_TRUE(stream);
        const std::string header = std::string(container::kNoteTypeWord) + std::string(kCurrentFileVersion);
        ASSERT_TRUE(writeHeaderStrToFile(stream, header));
        ItemList items = featureItems;
        feature = positionOf(stream);
        ASSERT_TRUE(writeModuleItemToFile(stream, items, ItemOrder::AsGiven));
        smallBlock = positionOf(stream);
        ASSERT_TRUE(writeDataToFile(stream, small.data(), small.size()));
        largeBlock = positionOf(stream);
        ASSERT_TRUE(writeDataToFile(stream, large.data(), large.size()));
        for (const auto& [key, offset] : addedOrder()) index.addItem(key, offset);
        // The tail has to point at the footer, so its position is taken before the footer is
        // written.
        footer = positionOf(stream);
        ASSERT_TRUE(writeIndexToFile(stream, index, ItemOrder::FooterOrder));
        ASSERT_TRUE(writeTailStrToFile(stream, footer));
        ASSERT_TRUE(iwfclose(stream, kFlushSyncClose));
        EXPECT_FALSE(stream);
    }

    // Deliberately scrambled, with PAGE10 ahead of PAGE2, so the right footer can only come from
    // sorting. Several keys share one block, and the values of DIRTY and COVER_0 are not offsets
    // of blocks written here.
    NoteFileBuilder::OffsetItems addedOrder() const {
        return {{"PAGE10", largeBlock}, {"PAGE2", smallBlock},      {"PAGE1", smallBlock},
                {"STYLE_a", largeBlock}, {"FILE_FEATURE", feature}, {"DIRTY", 3},
                {"COVER_0", 0},          {"LINKI_0001x", smallBlock}, {"LINKO_0001x", smallBlock},
                {"KEYWORD_0001x", smallBlock}, {"TITLE_0001x", smallBlock}, {"PDFSTYLELIST", largeBlock}};
    }

    // Pages sort by number: 1, 2, 10, where a plain text sort would put PAGE10 before PAGE2. The
    // other keys follow in groups by their prefix.
    NoteFileBuilder::OffsetItems footerOrder() const {
        return {{"PAGE1", smallBlock},       {"PAGE2", smallBlock},          {"PAGE10", largeBlock},
                {"TITLE_0001x", smallBlock}, {"KEYWORD_0001x", smallBlock},  {"LINKO_0001x", smallBlock},
                {"LINKI_0001x", smallBlock}, {"COVER_0", 0},                 {"DIRTY", 3},
                {"FILE_FEATURE", feature},   {"PDFSTYLELIST", largeBlock},   {"STYLE_a", largeBlock}};
    }

    // The same file from the format alone.
    NoteFileBuilder expectedFile() const {
        NoteFileBuilder file;
        // The version is spelled out instead of taken from kCurrentFileVersion, so a change of
        // that constant shows up as a byte difference.
        file.header("note", "IW_FILE_VER_20260016");
        // The builder returns the offset of each block it adds. The first is 24, after a type word
        // of 4 characters and a version of 20; the later ones must agree with the positions the
        // library reported.
        EXPECT_EQ(file.moduleBlock({featureItems.begin(), featureItems.end()}), 24);
        EXPECT_EQ(file.dataBlock(small), smallBlock);
        EXPECT_EQ(file.dataBlock(large), largeBlock);
        EXPECT_EQ(file.footer(footerOrder()), footer);
        file.tail("tail", footer);
        return file;
    }
};

TEST_F(ContainerRoundTrip, WrittenFileMatchesTheFormatAndReadsBack) {
    writeThroughTheLibrary();
    // A failed ASSERT in the helper leaves only the helper, so the test has to stop itself before
    // it uses a half-written file.
    ASSERT_FALSE(HasFatalFailure());

    const std::string written = fileBytes(path);
    EXPECT_EQ(written, expectedFile().bytes());
    EXPECT_EQ(getFileSize(path.c_str()), static_cast<std::int64_t>(written.size()));
    EXPECT_EQ(feature, 24);

    // The last four bytes of the file are the footer offset, which is where a reader starts.
    const auto tailOffset = container::decodeInt32(reinterpret_cast<const unsigned char*>(written.data()) + written.size() - 4);
    EXPECT_EQ(tailOffset, footer);
    EXPECT_EQ(moduleAt(path, tailOffset), asText(footerOrder()));
    EXPECT_EQ(moduleAt(path, feature), featureItems);
    EXPECT_EQ(dataBlockAt(path, smallBlock), small);
    EXPECT_EQ(dataBlockAt(path, largeBlock), large);
}

TEST_F(ContainerRoundTrip, AppendedEditAddsAFooterAndKeepsEverythingBefore) {
    writeThroughTheLibrary();
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = fileBytes(path);

    // This mode keeps the existing content; the seek puts the new block after the old tail.
    IwStream stream = iwfopen(path.c_str(), "rb+");
    ASSERT_EQ(std::fseek(stream.get(), 0, SEEK_END), 0);
    const std::int32_t appended = positionOf(stream);
    ASSERT_TRUE(writeDataToFile(stream, "page three", 10));
    // The footer is written next through the path and not through this stream, so the block has to
    // be on disk and the stream closed first.
    ASSERT_TRUE(iwfclose(stream, kFlushSyncClose));
    index.addItem("PAGE3", appended);
    ASSERT_TRUE(writeIndexAndTailToFile(path.c_str(), index));

    NoteFileBuilder expected = expectedFile();
    EXPECT_EQ(expected.dataBlock("page three"), appended);
    NoteFileBuilder::OffsetItems newFooter = footerOrder();
    // Position 2 is between PAGE2 and PAGE10, where the numeric order puts page 3.
    newFooter.insert(newFooter.begin() + 2, {"PAGE3", appended});
    const std::int32_t newFooterOffset = expected.footer(newFooter);
    expected.tail("tail", newFooterOffset);

    const std::string after = fileBytes(path);
    EXPECT_EQ(after, expected.bytes());
    EXPECT_EQ(after.substr(0, before.size()), before) << "the old blocks, footer and tail stay";
    EXPECT_EQ(moduleAt(path, newFooterOffset), asText(newFooter));
    EXPECT_EQ(dataBlockAt(path, appended), "page three");
    EXPECT_EQ(dataBlockAt(path, largeBlock), large);
}

}  // namespace
}  // namespace notecore
