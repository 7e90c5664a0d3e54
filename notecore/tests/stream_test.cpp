// The stream primitives and the writers' refusals.

#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using testing::Contains;

struct PositionRow {
    const char* name;
    long position;
    WritePosition mode;
    const char* message;  // empty: the write passes
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const PositionRow& row, std::ostream* out) { *out << row.name; }

class WritePositionRule : public testing::TestWithParam<PositionRow> {};

TEST_P(WritePositionRule, AdmitsOnlyTheModesPositions) {
    TempFolder folder;
    IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
    ASSERT_TRUE(stream);
    // Seeking past the end of the empty file is allowed and moves only the position, so the rule
    // can be tried at 24 without writing 24 bytes first.
    ASSERT_EQ(std::fseek(stream.get(), GetParam().position, SEEK_SET), 0);
    LogCapture log;

    const bool written = iwfwrite("abcd", 1, 4, stream, GetParam().mode);

    // An empty message marks a row that must pass, so one comparison covers both kinds of row.
    EXPECT_EQ(written, *GetParam().message == '\0');
    if (!written) {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(GetParam().message));
    }
    EXPECT_TRUE(stream) << "iwfwrite never closes";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WritePositionRule,
    testing::Values(PositionRow{"HeaderAtZero", 0, WritePosition::AtStart, ""},
                    PositionRow{"HeaderAt24", 24, WritePosition::AtStart, "file handle position is not equal to 0"},
                    PositionRow{"BlockAt24", 24, WritePosition::AfterStart, ""},
                    PositionRow{"BlockAtZero", 0, WritePosition::AfterStart,
                                "file handle position is less than or equal to 0"},
                    PositionRow{"AnywhereAtZero", 0, WritePosition::Anywhere, ""},
                    PositionRow{"UnknownMode", 24, static_cast<WritePosition>(3), "iwfwrite position mode error:3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Iwfwrite, RefusesMissingStreamAndData) {
    LogCapture log;
    IwStream none;
    EXPECT_FALSE(iwfwrite("a", 1, 1, none, WritePosition::Anywhere));
    TempFolder folder;
    IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
    EXPECT_FALSE(iwfwrite(nullptr, 1, 1, stream, WritePosition::Anywhere));
    // The whole list is compared, so each refusal logs one message and no more.
    EXPECT_EQ(log.messages(google::GLOG_ERROR), (std::vector<std::string>{"stream is nullptr", "ptr is nullptr"}));
}

bool fileSystemMakesSparseFiles(const std::string& path) {
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) return false;
    // Writes a single byte 64 MiB into the file. Where holes are kept, that takes a few blocks and
    // stays below the limit of 1 MiB; elsewhere the whole gap is allocated.
    const bool wrote = std::fseek(probe, 64L << 20, SEEK_SET) == 0 && std::fputc('x', probe) != EOF;
    // Closed before stat, so that the byte has left the buffer and its blocks are counted.
    std::fclose(probe);
    struct stat status {};
    const bool sparse = wrote && ::stat(path.c_str(), &status) == 0 && status.st_blocks * 512 < (1L << 20);
    std::remove(path.c_str());
    return sparse;
}

TEST(Iwfwrite, AFileEndsBelowTwoGigabytes) {
    TempFolder folder;
    if (!fileSystemMakesSparseFiles(folder.file("probe"))) GTEST_SKIP() << "temporary file system makes no sparse files";
    IwStream stream = iwfopen(folder.file("big").c_str(), "wb+");
    // A byte written at 2147483646 makes the file end at 2147483647, the largest value of a signed
    // 32-bit offset. The next byte would end it at 2147483648 and is refused. Without sparse files
    // this test would need two gigabytes of disk, hence the skip above.
    const long lastByte = (1L << 31) - 2;
    LogCapture log;

    ASSERT_EQ(std::fseek(stream.get(), lastByte, SEEK_SET), 0);
    EXPECT_TRUE(iwfwrite("x", 1, 1, stream, WritePosition::AfterStart)) << "ends at 2^31 - 1";
    EXPECT_FALSE(iwfwrite("x", 1, 1, stream, WritePosition::AfterStart)) << "would end at 2^31";
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("file will larger than 2G"));
}

// The size counts what the stream still buffers: a block reader sizing the file it is
// appending to must see its own unflushed bytes.
TEST(StreamFileSize, CountsBufferedOutputAndKeepsAReadersPosition) {
    TempFolder folder;
    IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
    ASSERT_TRUE(stream);
    ASSERT_EQ(std::fwrite("abcdef", 1, 6, stream.get()), 6u);
    EXPECT_EQ(streamFileSize(stream.get()), 6);
    // The position moves back to 2 and the size must still be 6. If sizing left the stream at the
    // end, the next read would give end of file instead of the 'c' at index 2.
    ASSERT_EQ(std::fseek(stream.get(), 2, SEEK_SET), 0);
    EXPECT_EQ(streamFileSize(stream.get()), 6);
    EXPECT_EQ(std::ftell(stream.get()), 2);
    EXPECT_EQ(std::fgetc(stream.get()), 'c');
}

// A reading stream asks the file system once; a stream that can write asks every time, so it
// sees what it and others wrote.
TEST(StreamFileSize, OnlyAReadingStreamKeepsTheSizeItWasGiven) {
    TempFolder folder;
    const std::string path = folder.file("f");
    IwStream writer = iwfopen(path.c_str(), "wb+");
    ASSERT_EQ(std::fwrite("abc", 1, 3, writer.get()), 3u);
    // Closed first, so the three bytes are in the file before the other two streams ask for its
    // size.
    ASSERT_TRUE(iwfclose(writer, kFlushSyncClose));
    IwStream reader = iwfopen(path.c_str(), "rb");
    IwStream updater = iwfopen(path.c_str(), "rb+");
    // This first question is what fixes the reader's answer at 3. The updater is asked again after
    // two more bytes and says 5.
    EXPECT_EQ(streamFileSize(reader), 3);
    EXPECT_EQ(streamFileSize(updater), 3);
    ASSERT_EQ(std::fseek(updater.get(), 0, SEEK_END), 0);
    ASSERT_EQ(std::fwrite("de", 1, 2, updater.get()), 2u);
    EXPECT_EQ(streamFileSize(updater), 5);
    EXPECT_EQ(streamFileSize(reader), 3);
    // The size kept in a reading stream has to travel with the handle when it is moved.
    IwStream moved = std::move(reader);
    EXPECT_EQ(streamFileSize(moved), 3);
}

TEST(Iwfclose, ClosesOnceAndClearsTheHandle) {
    IwStream none;
    // Closing an empty handle counts as success, so cleanup code may close without asking first.
    EXPECT_TRUE(iwfclose(none, kFlushSyncClose));

    TempFolder folder;
    IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
    ASSERT_TRUE(iwfwrite("note", 1, 4, stream, WritePosition::AtStart));
    // The field for closing is left out and so is false: the bytes are flushed and synced, and the
    // stream stays usable for the next write.
    ASSERT_TRUE(iwfclose(stream, {.flush = true, .sync = true}));
    ASSERT_TRUE(stream) << "without close the stream stays open";
    EXPECT_TRUE(iwfwrite("more", 1, 4, stream, WritePosition::AfterStart));

    EXPECT_TRUE(iwfclose(stream, kCloseOnly));
    EXPECT_FALSE(stream);
    EXPECT_TRUE(iwfclose(stream, kCloseOnly)) << "a second close";
    // Four bytes before the sync and four after it.
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "f"), 8u);
}

TEST(Writers, RefusedBlocksCloseTheStream) {
    TempFolder folder;
    LogCapture log;
    // Mode "wb+" empties the file, so each case starts afresh with four bytes written and the
    // position behind them, where a block may go. What is refused is then the content and not the
    // position.
    auto openedPastHeader = [&] {
        IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
        iwfwrite("note", 1, 4, stream, WritePosition::AtStart);
        return stream;
    };

    IwStream stream = openedPastHeader();
    // Unlike iwfwrite, these writers close the stream and clear the handle when they refuse, so a
    // caller must open the file again before writing more, as each case here does.
    EXPECT_FALSE(writeDataToFile(stream, "x", 0));
    EXPECT_FALSE(stream);
    stream = openedPastHeader();
    EXPECT_FALSE(writeDataToFile(stream, nullptr, 4));
    EXPECT_FALSE(stream);
    stream = openedPastHeader();
    ItemList noItems;
    EXPECT_FALSE(writeModuleItemToFile(stream, noItems, ItemOrder::AsGiven));
    EXPECT_FALSE(stream);
    stream = openedPastHeader();
    EXPECT_FALSE(writeHeaderStrToFile(stream, ""));
    EXPECT_FALSE(stream);

    // Three messages for four refusals: the empty item list closes the stream without logging an
    // error.
    EXPECT_EQ(log.messages(google::GLOG_ERROR),
              (std::vector<std::string>{"dataLen is 0", "dataContent is nullptr", "file header string error"}));
}

TEST(Writers, EmptyHandleIsRefused) {
    LogCapture log;
    IwStream none;
    // The items and the index are valid, so the empty handle is the only reason left to refuse.
    ItemList items{{"A", "1"}};
    IwFileIndexModule index;
    index.addItem("PAGE1", 24);
    EXPECT_FALSE(writeDataToFile(none, "x", 1));
    EXPECT_FALSE(writeModuleItemToFile(none, items, ItemOrder::AsGiven));
    EXPECT_FALSE(writeIndexToFile(none, index, ItemOrder::FooterOrder));
    EXPECT_EQ(log.messages(google::GLOG_ERROR), std::vector<std::string>(3, "ERROR para fp is null"));
}

struct ItemRow {
    const char* name;
    std::string key;
    std::string value;
};

void PrintTo(const ItemRow& row, std::ostream* out) { *out << row.name; }

class UnwritableItem : public testing::TestWithParam<ItemRow> {};

// A value holding ">" would read back as further items, so the writers refuse it.
TEST_P(UnwritableItem, IsRefusedBeforeAnythingIsWritten) {
    TempFolder folder;
    IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
    iwfwrite("note", 1, 4, stream, WritePosition::AtStart);
    LogCapture log;
    // The good item stands first, so a writer that checked each item just before writing it would
    // already have put something in the file. The four bytes found at the end show that the whole
    // list is checked first.
    ItemList items{{"FILE_TYPE", "NOTE"}, {GetParam().key, GetParam().value}};

    EXPECT_FALSE(writeModuleItemToFile(stream, items, ItemOrder::AsGiven));
    EXPECT_FALSE(stream);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("module item format error:" + GetParam().key));
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "f"), 4u);
}

// In the last row the value closes its own item after "en" and opens another, so a reader would
// find a PAGE1 entry that nobody added. The lambda names the tests, and GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Rows, UnwritableItem,
                         testing::Values(ItemRow{"ColonInKey", "A:B", "1"}, ItemRow{"CloserInKey", "A>B", "1"},
                                         ItemRow{"CloserInValue", "FILE_RECOGN_LANGUAGE", "en><PAGE1:0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Writers, IndexKeyWithCloserIsRefused) {
    TempFolder folder;
    IwStream stream = iwfopen(folder.file("f").c_str(), "wb+");
    iwfwrite("note", 1, 4, stream, WritePosition::AtStart);
    IwFileIndexModule index;
    // The footer index is held to the same rule as the module items: a key with the closing sign
    // is refused and the stream closed.
    index.addItem("PAGE1>", 24);
    EXPECT_FALSE(writeIndexToFile(stream, index, ItemOrder::FooterOrder));
    EXPECT_FALSE(stream);
}

}  // namespace
}  // namespace notecore
