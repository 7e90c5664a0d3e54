// The page data blocks: the length and data readers the upgrade steps copy blocks with, and the
// single-value readers of a page, on a three-page note whose first page has all three blocks.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "open_descriptors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;
using testing::StartsWith;

// Builds a small note in memory, writes it to a temporary folder and reads its data blocks back in
// two ways. A bound IwFileLoad with a page record first gives a block's length and then fills a
// buffer of the caller's; the readers that take a path and a page number need no binding and give
// the value itself. The data readers report a refusal by a nonzero code, while the length readers
// answer 0, so a caller must look at the length before it sizes a buffer. The last test damages a
// length word to check the limits on both sides.
const std::string kRecognTextBlock("hello\0world", 11);
const std::string kRecognFileBlock = iw::test::randomBytes(300, 7);
const std::string kIdTableBlock = iw::test::randomBytes(40, 8);

struct DataNote {
    NoteFileBuilder file;
    // Offset of the block's length word, kept so that a test can overwrite that word before the
    // note is written.
    std::int32_t externalLinkInfo = 0;
};

// Page 1: RECOGNTEXT, RECOGNFILE, IDTABLE, RECOGNLANGUAGE "en"; page 2: RECOGNTEXT only, no
// ORIENTATION; page 3: an EXTERNALLINKINFO block whose length word the test may damage.
DataNote dataNote() {
    DataNote note;
    NoteFileBuilder& file = note.file;
    file.header("note", kCurrentFileVersion);
    // The note is built from the inside out: page records hold the offsets of data blocks as
    // decimal text, the footer holds those of the page records, and the tail that of the footer.
    // Each block must therefore be added before the one that names it.
    const auto feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    const auto text = file.dataBlock(kRecognTextBlock);
    const auto recognFile = file.dataBlock(kRecognFileBlock);
    const auto idTable = file.dataBlock(kIdTableBlock);
    note.externalLinkInfo = file.dataBlock("links");
    const auto page1 = file.moduleBlock({{"RECOGNTEXT", std::to_string(text)},
                                         {"RECOGNFILE", std::to_string(recognFile)},
                                         {"IDTABLE", std::to_string(idTable)},
                                         {"RECOGNLANGUAGE", "en"},
                                         {"ORIENTATION", "1090"}});
    // Page 2 names the same text block as page 1; a block may be shared because pages refer to it
    // by offset only.
    const auto page2 = file.moduleBlock({{"RECOGNTEXT", std::to_string(text)}});
    const auto page3 = file.moduleBlock({{"EXTERNALLINKINFO", std::to_string(note.externalLinkInfo)}});
    const auto footer =
        file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page1}, {"PAGE2", page2}, {"PAGE3", page3}});
    file.tail("tail", footer);
    return note;
}

IwPageFeature pageRecord(IwFileLoad& load, int page) {
    IwPageFeature record;
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(load.fetchPageFeature(record, page, PageFeatureMask::all()), 0);
    return record;
}

struct BlockReader {
    const char* name;
    std::int32_t (IwFileLoad::*length)(const IwPageFeature&);
    std::int32_t (IwFileLoad::*data)(const IwPageFeature&, unsigned char*, std::int32_t);
    const std::string* bytes;
};

const BlockReader kReaders[] = {
    {"RECOGNTEXT", &IwFileLoad::fetchPageRecognTextLen, &IwFileLoad::fetchPageRecognText, &kRecognTextBlock},
    {"RECOGNFILE", &IwFileLoad::fetchPageRecognFileLen, &IwFileLoad::fetchPageRecognFile, &kRecognFileBlock},
    {"IDTABLE", &IwFileLoad::fetchPageIdTableLen, &IwFileLoad::fetchPageIdTable, &kIdTableBlock},
};

TEST(PageDataBlocks, LengthAndDataReadersCopyEachBlockExactly) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    dataNote().file.writeFile(path);
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(path));
    const IwPageFeature page = pageRecord(load, 1);
    // Counted after the note is bound and the record is read, so a difference at the end can come
    // only from the length and data readers.
    const int descriptors = test::openDescriptorCount();
    for (const BlockReader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        const std::int32_t length = (load.*reader.length)(page);
        ASSERT_EQ(length, static_cast<std::int32_t>(reader.bytes->size()));
        // One byte more than the block needs: the spare zero at the end shows whether a reader
        // wrote past the length it was given.
        std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
        ASSERT_EQ((load.*reader.data)(page, reinterpret_cast<unsigned char*>(buffer.data()), length), 0);
        EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), *reader.bytes);
        EXPECT_EQ(buffer.back(), '\0');
    }
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
}

TEST(PageDataBlocks, DataReaderRefusals) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    dataNote().file.writeFile(path);
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(path));
    const IwPageFeature page1 = pageRecord(load, 1);
    const IwPageFeature page2 = pageRecord(load, 2);
    unsigned char buffer[400] = {};

    LogCapture log;
    // Page 2 has no RECOGNFILE, so the length is 0 with an error logged, and asking for the data
    // gives code 6 without a read.
    EXPECT_EQ(load.fetchPageRecognFileLen(page2), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("m_recognfile is 0"));
    EXPECT_EQ(load.fetchPageRecognFile(page2, buffer, 10), 6);

    IwFileLoad unbound;
    EXPECT_EQ(unbound.fetchPageIdTable(page1, buffer, 40), 12);
    EXPECT_EQ(unbound.fetchPageIdTableLen(page1), 0);

    // A block at the very end of its file, asked for more bytes than follow it.
    NoteFileBuilder shortFile;
    shortFile.header("note", kCurrentFileVersion);
    IwPageFeature lastBlock;
    // The record is filled by hand with the block's offset; this file has no page records, footer
    // or tail, and the block reader does not need them.
    lastBlock.m_idtable = shortFile.dataBlock(kIdTableBlock);
    shortFile.writeFile(folder.file("short.note"));
    IwFileLoad shortLoad;
    ASSERT_TRUE(shortLoad.init_fileload(folder.file("short.note")));
    // Only 40 bytes follow the length word, so a request for 45 fails with 17. The exact request
    // after it succeeds, which shows that a failed read leaves the loader usable.
    EXPECT_EQ(shortLoad.fetchPageIdTable(lastBlock, buffer, 40 + 5), 17);
    EXPECT_EQ(shortLoad.fetchPageIdTable(lastBlock, buffer, 40), 0);

    // The loader stays bound, but its reads open the file by path again, so they fail once the
    // file is gone.
    std::filesystem::remove(path);
    EXPECT_EQ(load.fetchPageIdTable(page1, buffer, 40), 21);
    EXPECT_EQ(load.fetchPageIdTableLen(page1), 0);
}

TEST(PageDataBlocks, SingleValueReaders) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    dataNote().file.writeFile(path);

    // The stored block has 11 bytes; this reader gives text that ends at the first zero byte,
    // hence five characters.
    EXPECT_EQ(IwFileLoad().fetchPageRecognTextImpl(path, 1), "hello");
    EXPECT_EQ(IwFileLoad().fetchPageRecognLanguageImpl(path, 1), "en");
    EXPECT_EQ(IwFileLoad().getExternalLinkInfoImpl(path, 3), "links");
    EXPECT_EQ(fetchPageOrientationImpl(path, 1), 1090);
    // A page without ORIENTATION counts as 1000, whereas a page the note does not have gives -1.
    EXPECT_EQ(fetchPageOrientationImpl(path, 2), 1000);
    EXPECT_EQ(fetchPageOrientationImpl(path, 9), -1);

    LogCapture log;
    // A page without external links is an ordinary case, logged as information; a missing file is
    // logged as an error and yields "none" for the language.
    EXPECT_EQ(IwFileLoad().getExternalLinkInfoImpl(path, 1), "");
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("no ExternalLinkInfo"));
    EXPECT_EQ(IwFileLoad().fetchPageRecognLanguageImpl(folder.file("missing.note"), 1), "none");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("file not exist"));
}

// A length word read from the file never sizes a buffer it cannot back.
TEST(PageDataBlocks, DamagedLengthWordsGiveNothing) {
    // One word below the valid range and one far above it: 1 << 30 claims 1073741824 bytes in a
    // file of well under a kilobyte of block data.
    for (const std::int32_t word : {-5, 1 << 30}) {
        SCOPED_TRACE(word);
        TempFolder folder;
        const std::string path = folder.file("a.note");
        DataNote note = dataNote();
        note.file.patchInt32(note.externalLinkInfo, word);
        note.file.writeFile(path);
        IwFileLoad load;
        ASSERT_TRUE(load.init_fileload(path));
        // The page record still reads correctly, because only the length word of the block it
        // names was changed.
        const IwPageFeature page = pageRecord(load, 3);

        LogCapture log;
        EXPECT_EQ(IwFileLoad().getExternalLinkInfoImpl(path, 3), "");
        EXPECT_EQ(load.fetchExternalLinkInfoLen(page), 0);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(StartsWith("ExternalLinkInfo length error:")));
    }
}

}  // namespace
}  // namespace notecore
