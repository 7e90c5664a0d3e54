// Whole-file copies, tail copies, appends and copies to a chosen place: the bytes they leave.

#include "IwProcess/iwprocessglobal/file_append.h"
#include "IwProcess/iwprocessglobal/file_copy.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::LogCapture;
using iw::test::randomBytes;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using iw::test::writeFileBytes;
using testing::Contains;
using testing::ElementsAre;

// Exercises five ways of moving file content, comparing the bytes on disk afterwards with strings
// built from the inputs. copyFile replaces a destination completely, syncFileTail rewrites it from
// a point near its old end, and the other three put a 4-byte length in front of the content. They
// differ in who closes the streams and in how an empty source is taken, so those rules are checked
// beside the bytes. Sizes around one MiB make the copies cross that boundary.
constexpr std::size_t kMiB = 1048576;

class Copies : public testing::Test {
protected:
    TempFolder folder;
    const std::string source = folder.file("source.note");
    const std::string destination = folder.file("destination.note");
    // A copy must leave no file at this path, whether it succeeds, fails or finds one there
    // beforehand.
    const std::string sibling = destination + ".update";
};

class WholeCopy : public Copies, public testing::WithParamInterface<std::size_t> {};

TEST_P(WholeCopy, GivesAnIdenticalFileInPlaceOfTheOldOne) {
    const std::string bytes = randomBytes(GetParam(), 7);
    writeFileBytes(source, bytes);
    // The old content is there to be replaced; with size 0 it would show at once if the
    // destination were left alone.
    writeFileBytes(destination, "old destination");
    ASSERT_TRUE(copyFile(source.c_str(), destination.c_str()));
    EXPECT_EQ(readFileBytes(destination), bytes);
    EXPECT_FALSE(std::filesystem::exists(sibling));
}

// An empty source is a valid whole copy, unlike in appendFileContent. The next two sizes are
// exactly one MiB and one byte more, where a loop over chunks can lose or repeat its last part.
INSTANTIATE_TEST_SUITE_P(Sizes, WholeCopy, testing::Values(0, kMiB, kMiB + 1, 5 * kMiB));

TEST_F(Copies, AMissingSourceLeavesTheDestinationAsItWas) {
    writeFileBytes(destination, "the last good copy");
    LogCapture log;
    // The source does not exist, and the destination must still hold its old bytes afterwards, so
    // it may not be emptied before the source is known to open.
    EXPECT_FALSE(copyFile(source.c_str(), destination.c_str()));
    EXPECT_EQ(readFileBytes(destination), "the last good copy");
    EXPECT_FALSE(std::filesystem::exists(sibling));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("ERROR para fp is null"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(testing::StartsWith("copyFile cost time:")));
}

TEST_F(Copies, AStaleSiblingIsReplaced) {
    writeFileBytes(source, "new");
    writeFileBytes(sibling, "left over from a crash");
    ASSERT_TRUE(copyFile(source.c_str(), destination.c_str()));
    EXPECT_EQ(readFileBytes(destination), "new");
    EXPECT_FALSE(std::filesystem::exists(sibling));
}

// One pair of file sizes with the expected outcome: 0 when the tail was copied, 1 when the lengths
// are equal and nothing is done, -1 when the source is shorter. In the rows that copy, copiedFrom
// is the destination's size less its last 4 bytes, so 100 gives 96; a destination of 3 bytes is
// too short for that and is continued from its end.
struct TailRow {
    std::string name;
    std::size_t sourceSize;
    std::size_t destinationSize;
    int result;
    std::size_t copiedFrom;  // the destination keeps its bytes before this offset
};

void PrintTo(const TailRow& row, std::ostream* out) { *out << row.name; }

class TailCopy : public Copies, public testing::WithParamInterface<TailRow> {};

TEST_P(TailCopy, RewritesTheDestinationFromItsOldFooterOffset) {
    const TailRow& row = GetParam();
    // Different seeds make the two files differ in content, so the result shows which bytes came
    // from which file. With equal seeds a copy from the wrong offset could pass unnoticed.
    const std::string sourceBytes = randomBytes(row.sourceSize, 1);
    const std::string destinationBytes = randomBytes(row.destinationSize, 2);
    writeFileBytes(source, sourceBytes);
    writeFileBytes(destination, destinationBytes);
    test::SystemCallSeam seam;
    int writes = 0;
    // Counts the writes and passes them on to the real fwrite, so the rows that copy still produce
    // a file.
    seam.calls().fwrite = [&writes](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
        ++writes;
        return std::fwrite(data, size, count, stream);
    };

    EXPECT_EQ(syncFileTail(source.c_str(), destination.c_str()), row.result);

    if (row.result != 0) {
        // Equal content afterwards would not be enough, since a rewrite with the same bytes would
        // look alike; the counter shows that nothing was written.
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(readFileBytes(destination), destinationBytes);
        return;
    }
    // For 150 and 100 bytes this is 96 bytes of the old destination followed by 54 of the source,
    // 150 in all.
    EXPECT_EQ(readFileBytes(destination),
              destinationBytes.substr(0, row.copiedFrom) + sourceBytes.substr(row.copiedFrom));
}

// OverAChunk copies from offset 6 up to 2097157, which is 2097151 bytes and so more than one MiB.
// ShorterSource misses by a single byte and is already refused.
INSTANTIATE_TEST_SUITE_P(Rows, TailCopy,
                         testing::Values(TailRow{"EqualLengths", 100, 100, 1, 0},
                                         TailRow{"ThreeByteDestination", 50, 3, 0, 3},
                                         TailRow{"HundredToHundredFifty", 150, 100, 0, 96},
                                         TailRow{"OverAChunk", 2 * kMiB + 5, 10, 0, 6},
                                         TailRow{"ShorterSource", 99, 100, -1, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Copies, TailCopyLogsWhatItCopies) {
    writeFileBytes(source, randomBytes(150, 1));
    writeFileBytes(destination, randomBytes(100, 2));
    LogCapture log;
    EXPECT_EQ(syncFileTail(source.c_str(), destination.c_str()), 0);
    // 150 bytes of source less the 96 that are kept.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("sync length :54"));
}

TEST_F(Copies, AppendingAnEmptySourceFailsAndClosesBoth) {
    writeFileBytes(source, "");
    writeFileBytes(destination, "head");
    IwStream output = iwfopen(destination.c_str(), "rb+");
    IwStream input = iwfopen(source.c_str(), "rb");
    LogCapture log;
    EXPECT_FALSE(appendFileContent(output, input));
    EXPECT_FALSE(output);
    EXPECT_FALSE(input);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("wrong content length 0"));
}

TEST_F(Copies, AppendingWritesLengthAndContentAndLeavesTheDestinationOpenAfterThem) {
    const std::string content = randomBytes(kMiB + 1, 3);
    writeFileBytes(source, content);
    writeFileBytes(destination, "head");
    IwStream output = iwfopen(destination.c_str(), "rb+");
    // The mode "rb+" starts at offset 0, so without the seek the length word would land on "head".
    std::fseek(output.get(), 0, SEEK_END);
    IwStream input = iwfopen(source.c_str(), "rb");

    ASSERT_TRUE(appendFileContent(output, input));
    // On success the input is closed but the output stays open for further writing; on failure
    // both are closed, as the empty source shows.
    EXPECT_FALSE(input);
    ASSERT_TRUE(output);
    // 4 bytes of "head", 4 of length and 1048577 of content put the position at 1048585.
    EXPECT_EQ(std::ftell(output.get()), static_cast<long>(4 + 4 + content.size()));
    ASSERT_TRUE(iwfclose(output, kFlushSyncClose));
    EXPECT_EQ(readFileBytes(destination), "head" + int32Bytes(static_cast<std::int32_t>(content.size())) + content);
}

TEST_F(Copies, AppendingADataFileHandsOutTheOldEnd) {
    writeFileBytes(destination, "0123456789");
    writeFileBytes(source, "data");
    std::int64_t start = -1;
    ASSERT_TRUE(appendDataFile(destination.c_str(), source.c_str(), start));
    // The start is the destination's old size, where the length word now stands; the content
    // itself begins 4 bytes later, at 14.
    EXPECT_EQ(start, 10);
    EXPECT_EQ(readFileBytes(destination), "0123456789" + int32Bytes(4) + "data");
}

TEST_F(Copies, AppendingAMissingDataFileFails) {
    writeFileBytes(destination, "0123456789");
    std::int64_t start = -1;
    LogCapture log;
    EXPECT_FALSE(appendDataFile(destination.c_str(), source.c_str(), start));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("dataFilePath not exist"));
    EXPECT_EQ(readFileBytes(destination), "0123456789");
}

TEST_F(Copies, CopyingToASiteWritesLengthAndContentThere) {
    const std::string header = randomBytes(24, 4);
    writeFileBytes(destination, header + "rest of the old file");
    writeFileBytes(source, "payload");
    IwStream output = iwfopen(destination.c_str(), "rb+");
    IwStream input = iwfopen(source.c_str(), "rb");
    LogCapture log;

    // Site 0 is refused, but both streams stay open, as the next call uses them again.
    EXPECT_FALSE(copyFileToSpecifiedSite(input, output, 0));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("para iSpecifiedSite error.0"));
    ASSERT_TRUE(copyFileToSpecifiedSite(input, output, 24));
    EXPECT_TRUE(input);
    ASSERT_TRUE(iwfclose(output, kFlushSyncClose));
    // The length word and "payload" take 4 + 7 = 11 bytes and overwrite as many of the old text.
    // What lies behind them stays, because this copy neither inserts nor truncates.
    EXPECT_EQ(readFileBytes(destination), header + int32Bytes(7) + "payload" + std::string("rest of the old file").substr(11));
}

}  // namespace
}  // namespace notecore
