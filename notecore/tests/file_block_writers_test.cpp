// Copies of the HIGHLIGHTINFO and PDFSTYLELIST blocks into a file being written.

#include "IwProcess/IwFileProcess/iwdatafile/file_block_writers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Checks the two writers that copy one length-prefixed block from a source note to the current end
// of an output file. The fixture builds a source with two good blocks and two bad length words,
// then opens an output holding just a 24-byte header (4 of type word, 20 of version). On success
// the new offset goes into the feature or the item list and the output stays open; on failure the
// output comes back closed. Every call, whatever its outcome, has to leave one cost line.
constexpr std::string_view kHeader = "noteIW_FILE_VER_20230015";
// The explicit length 12 is needed because the text starts with a zero byte, at which a plain C
// string would end; the inner and final zeros show that the copy goes by length and not by
// terminator.
const std::string kBinary("\0hi\0\0\xff" "light\0", 12);

class FileBlockWriters : public testing::Test {
protected:
    void SetUp() override {
        source.header("note", "IW_FILE_VER_20230014");
        highlight = source.dataBlock(kBinary);
        pdfStyles = source.dataBlock("pdf styles");
        empty = source.lengthWord(0);
        // Claims 1073741824 bytes that the small source does not have.
        huge = source.lengthWord(1 << 30);
        source.writeFile(sourcePath);
        output = iwfopen(outputPath.c_str(), "wb+");
        ASSERT_TRUE(writeHeaderStrToFile(output, kHeader));
    }

    std::string written() {
        // The file is read back through its path, so bytes still in the stream's buffer would be
        // missing without this flush.
        std::fflush(output.get());
        return readFileBytes(outputPath);
    }

    std::vector<std::string> costLines(std::string_view name) const {
        std::vector<std::string> lines;
        for (const std::string& line : log.messages(google::GLOG_INFO))
            if (line.starts_with(std::string(name) + " cost time:")) lines.push_back(line);
        return lines;
    }

    // The folder has to be declared before the paths, because their initialisers call it and
    // members are built in declaration order.
    TempFolder folder;
    const std::string sourcePath = folder.file("source.note");
    const std::string outputPath = folder.file("source.note.update");
    NoteFileBuilder source;
    std::int32_t highlight = 0, pdfStyles = 0, empty = 0, huge = 0;
    IwStream output;
    IwDataFile unused;
    LogCapture log;
};

TEST_F(FileBlockWriters, HighLightInfoIsCopiedWhereTheOutputStood) {
    IwFileFeature feature;
    feature.HIGHLIGHTINFO = highlight;

    ASSERT_TRUE(writeHighLightInfo(unused, sourcePath, feature, output));

    // The field held the block's offset in the source and now holds the one in the output: 24, the
    // place right after the header, where the length word went.
    EXPECT_EQ(feature.HIGHLIGHTINFO, 24);
    EXPECT_EQ(written(), std::string(kHeader) + int32Bytes(12) + kBinary);
    EXPECT_EQ(costLines("writeHighLightInfo").size(), 1U);
}

TEST_F(FileBlockWriters, PdfStyleListAddsItsItem) {
    IwFileIndexModule index;
    index.addItem("PDFSTYLELIST", pdfStyles);
    ItemList items{{"FILE_FEATURE", "40"}};

    ASSERT_TRUE(writePdfStyleList(unused, sourcePath, index, output, items));

    // The new item goes behind those already there, with its offset as decimal text.
    EXPECT_THAT(items, ElementsAre(std::pair{std::string("FILE_FEATURE"), std::string("40")},
                                   std::pair{std::string("PDFSTYLELIST"), std::string("24")}));
    EXPECT_EQ(written(), std::string(kHeader) + int32Bytes(10) + "pdf styles");
}

TEST_F(FileBlockWriters, NothingToCopyIsASuccessThatWritesNothing) {
    // A default feature has HIGHLIGHTINFO 0, which means that there is no block.
    IwFileFeature feature;
    IwFileIndexModule index;
    index.addItem("PDFSTYLELISTX", pdfStyles);  // only the exact key names the block
    ItemList items;

    EXPECT_TRUE(writeHighLightInfo(unused, sourcePath, feature, output));
    EXPECT_TRUE(writePdfStyleList(unused, sourcePath, index, output, items));

    EXPECT_EQ(feature.HIGHLIGHTINFO, 0);
    EXPECT_THAT(items, IsEmpty());
    EXPECT_EQ(written(), kHeader);
    EXPECT_EQ(costLines("writeHighLightInfo").size(), 1U);
    EXPECT_EQ(costLines("writePdfStyleList").size(), 1U);
}

// A stored length of 0 and one past the end are refused before anything is allocated; the
// output is closed and the cost line still written.
TEST_F(FileBlockWriters, UnreadableBlockFailsAndClosesTheOutput) {
    // The first two offsets lead to a readable but unacceptable length word; the third lies beyond
    // the end of the source, where no length word can be read at all.
    for (const std::int32_t offset : {empty, huge, source.size() + 8}) {
        SCOPED_TRACE(offset);
        log.clear();
        // The mode "rb+" keeps the header written in SetUp, where "wb+" would empty the file. It
        // opens at offset 0, so the seek puts the position back behind the header.
        output = iwfopen(outputPath.c_str(), "rb+");
        std::fseek(output.get(), 0, SEEK_END);
        IwFileFeature feature;
        feature.HIGHLIGHTINFO = offset;
        IwFileIndexModule index;
        index.addItem("PDFSTYLELIST", offset);
        ItemList items;

        EXPECT_FALSE(writeHighLightInfo(unused, sourcePath, feature, output));
        EXPECT_FALSE(output);
        // The failed call has closed the output, so the second writer needs a fresh stream.
        output = iwfopen(outputPath.c_str(), "rb+");
        std::fseek(output.get(), 0, SEEK_END);
        EXPECT_FALSE(writePdfStyleList(unused, sourcePath, index, output, items));
        EXPECT_FALSE(output);

        EXPECT_THAT(items, IsEmpty());
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("readLenFromFile error"));
        EXPECT_EQ(costLines("writeHighLightInfo").size(), 1U);
        EXPECT_EQ(costLines("writePdfStyleList").size(), 1U);
        EXPECT_EQ(readFileBytes(outputPath), kHeader);
    }
}

TEST_F(FileBlockWriters, FailedWriteFails) {
    IwFileFeature feature;
    // The block itself is good, so reading it succeeds and the write is the step that fails.
    feature.HIGHLIGHTINFO = highlight;
    iwfclose(output, kCloseOnly);
    output = iwfopen(outputPath.c_str(), "rb");  // read-only: the write is refused
    std::fseek(output.get(), 0, SEEK_END);

    EXPECT_FALSE(writeHighLightInfo(unused, sourcePath, feature, output));

    EXPECT_FALSE(output);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("writeDataToFile error"));
    EXPECT_THAT(costLines("writeHighLightInfo"), ElementsAre(StartsWith("writeHighLightInfo cost time:")));
}

}  // namespace
}  // namespace notecore
