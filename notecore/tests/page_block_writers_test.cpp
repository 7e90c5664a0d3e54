// Copies of a page's RECOGNFILE, RECOGNTEXT, EXTERNALLINKINFO and IDTABLE blocks into a file
// being written.

#include "IwProcess/IwFileProcess/iwdatafile/page_block_writers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::randomBytes;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using testing::Contains;

// Runs the three block writers of a page against a source file that holds one block of each kind,
// and compares the output byte for byte. The fixture binds the data file to that source and starts
// the output with a 24-byte header, so the first block copied in a test lands at offset 24. A page
// record carries source offsets into a call and output offsets out of it, with 0 standing for no
// block. Where a writer fails here, it returns a nonzero code and the output stream no longer
// holds a file.
constexpr std::string_view kHeader = "noteIW_FILE_VER_20200008";
// The explicit length keeps the bytes after the embedded zero; built from the literal alone, the
// string would end at "hello" and a copy that stopped at a zero byte would pass.
const std::string kRecognText("hello\0world", 11);
const std::string kRecognFile = randomBytes(300, 7) + std::string("\0\0", 2);
const std::string kIdTable = randomBytes(40, 8);
const std::string kExternal("ext\0links", 9);

using Writer = int (*)(IwDataFile&, IwStream&, IwPageFeature&);

class PageBlockWriters : public testing::Test {
protected:
    void SetUp() override {
        NoteFileBuilder source;
        source.header("note", "IW_FILE_VER_20200007");
        recognFile = source.dataBlock(kRecognFile);
        recognText = source.dataBlock(kRecognText);
        idTable = source.dataBlock(kIdTable);
        external = source.dataBlock(kExternal);
        // A length word of 0 with no payload after it: the offset is a real place in the source,
        // yet there is nothing to copy.
        empty = source.lengthWord(0);
        source.writeFile(sourcePath);
        ASSERT_TRUE(dataFile.init_datafile(sourcePath));
        output = iwfopen(outputPath.c_str(), "wb+");
        ASSERT_TRUE(writeHeaderStrToFile(output, kHeader));
    }

    std::string written() {
        // Bytes still buffered in the stream are not in the file yet, so they are flushed before
        // it is read back. After a failed write there is no stream left to flush.
        if (output) std::fflush(output.get());
        return readFileBytes(outputPath);
    }
    static std::string block(const std::string& payload) {
        return int32Bytes(static_cast<std::int32_t>(payload.size())) + payload;
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // paths are made from it, and it outlives the output stream.
    TempFolder folder;
    const std::string sourcePath = folder.file("source.note");
    const std::string outputPath = folder.file("source.note.update");
    std::int32_t recognFile = 0, recognText = 0, idTable = 0, external = 0, empty = 0;
    IwDataFile dataFile;
    IwStream output;
    IwPageFeature page;
};

TEST_F(PageBlockWriters, PageWithoutBlocksWritesNothing) {
    for (const Writer writer : {&writeRecogn, &writeExternal, &writeIdTable}) EXPECT_EQ(writer(dataFile, output, page), 0);
    EXPECT_EQ(written(), kHeader);
    EXPECT_EQ(page.m_recognfile, 0);
    EXPECT_EQ(page.m_recogntext, 0);
    EXPECT_EQ(page.m_externallinkinfo, 0);
    EXPECT_EQ(page.m_idtable, 0);
}

TEST_F(PageBlockWriters, RecognTextAloneIsCopied) {
    page.m_recogntext = recognText;
    ASSERT_EQ(writeRecogn(dataFile, output, page), 0);
    EXPECT_EQ(page.m_recognfile, 0);
    EXPECT_EQ(page.m_recogntext, 24);
    EXPECT_EQ(written(), std::string(kHeader) + block(kRecognText));
}

TEST_F(PageBlockWriters, RecognTextFollowsRecognFile) {
    page.m_recognfile = recognFile;
    page.m_recogntext = recognText;
    ASSERT_EQ(writeRecogn(dataFile, output, page), 0);
    EXPECT_EQ(page.m_recognfile, 24);
    // The text starts after the first block: 24 header bytes, a 4-byte length word and 302 payload
    // bytes (300 random and two zeros) give 330.
    EXPECT_EQ(page.m_recogntext, 24 + 4 + 302);
    EXPECT_EQ(written(), std::string(kHeader) + block(kRecognFile) + block(kRecognText));
}

TEST_F(PageBlockWriters, ExternalLinksAndIdTableAreCopied) {
    page.m_externallinkinfo = external;
    page.m_idtable = idTable;
    ASSERT_EQ(writeExternal(dataFile, output, page), 0);
    ASSERT_EQ(writeIdTable(dataFile, output, page), 0);
    EXPECT_EQ(page.m_externallinkinfo, 24);
    EXPECT_EQ(page.m_idtable, 24 + 4 + 9);
    EXPECT_EQ(written(), std::string(kHeader) + block(kExternal) + block(kIdTable));
}

// An empty block names nothing to copy: its offset becomes 0, not a place in the new file.
TEST_F(PageBlockWriters, EmptyBlockEndsWithOffsetZero) {
    page.m_recognfile = empty;
    page.m_recogntext = recognText;
    page.m_externallinkinfo = empty;
    page.m_idtable = empty;
    ASSERT_EQ(writeRecogn(dataFile, output, page), 0);
    ASSERT_EQ(writeExternal(dataFile, output, page), 0);
    ASSERT_EQ(writeIdTable(dataFile, output, page), 0);
    EXPECT_EQ(page.m_recognfile, 0);
    // The empty block before it wrote not even a length word, so the text still starts right
    // behind the header.
    EXPECT_EQ(page.m_recogntext, 24);
    EXPECT_EQ(page.m_externallinkinfo, 0);
    EXPECT_EQ(page.m_idtable, 0);
    EXPECT_EQ(written(), std::string(kHeader) + block(kRecognText));
}

TEST_F(PageBlockWriters, UninitialisedDataFileFailsAndClearsTheCallsOffsets) {
    const std::pair<Writer, std::string> rows[] = {
        {&writeRecogn, "writeRecogn not init"}, {&writeExternal, "writeExternal not init"},
        {&writeIdTable, "isHadInit not init"}};
    for (const auto& [writer, line] : rows) {
        SCOPED_TRACE(line);
        IwDataFile fresh;
        IwPageFeature blank;  // no block at all: the test comes first
        // Each row needs a stream of its own because the failing writer drops the one it was
        // given.
        output = iwfopen(outputPath.c_str(), "rb+");
        LogCapture log;
        EXPECT_EQ(writer(fresh, output, blank), 12);
        EXPECT_FALSE(output);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(line));
    }
    IwDataFile fresh;
    page.m_recognfile = recognFile;
    page.m_recogntext = recognText;
    page.m_idtable = idTable;
    output = iwfopen(outputPath.c_str(), "rb+");
    EXPECT_EQ(writeRecogn(fresh, output, page), 12);
    EXPECT_EQ(page.m_recognfile, 0);
    EXPECT_EQ(page.m_recogntext, 0);
    // A failing writer clears only the offsets it is responsible for; writeRecogn leaves the ID
    // table's source offset alone.
    EXPECT_EQ(page.m_idtable, idTable);
}

TEST_F(PageBlockWriters, OutputWithoutHeaderRefusesTheWrite) {
    iwfclose(output, kCloseOnly);
    // Opening with "wb+" cuts the file to nothing, so a block would begin at offset 0, the value
    // that means no block.
    output = iwfopen(outputPath.c_str(), "wb+");
    page.m_idtable = idTable;
    LogCapture log;
    EXPECT_EQ(writeIdTable(dataFile, output, page), 18);
    EXPECT_FALSE(output);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iwfwrite error"));
    EXPECT_EQ(readFileBytes(outputPath), "");
}

// The length word reads but the payload does not: the source cannot be opened a second time.
TEST_F(PageBlockWriters, UnreadablePayloadFails) {
    page.m_recognfile = recognFile;
    test::SystemCallSeam seam;
    // The count starts after SetUp has bound the data file, so open 1 serves the length word and
    // open 2, for the payload, fails with EMFILE.
    int sourceOpens = 0;
    seam.calls().fopen = [&](const char* path, const char* mode) -> std::FILE* {
        if (sourcePath == path && ++sourceOpens > 1) {
            errno = EMFILE;
            return nullptr;
        }
        return std::fopen(path, mode);
    };
    LogCapture log;
    EXPECT_EQ(writeRecogn(dataFile, output, page), 13);
    EXPECT_FALSE(output);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fetchPageRecognFile failed"));
}

}  // namespace
}  // namespace notecore
