// The check before appending: where the stream stands afterwards, and what a failure leaves.

#include "IwProcess/iwprocessglobal/file_tail.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::soundNote;
using iw::test::TempFolder;
using testing::ElementsAre;

class MoveToTail : public testing::Test {
protected:
    // A note of the version whose last 8 bytes are garbage.
    void writeWithoutTail(std::string_view version) {
        auto note = soundNote(version);
        // The last 8 bytes are the tail word and the footer offset. Overwriting them in place
        // spoils both while the length stays the same.
        note.file.patchBytes(note.file.size() - 8, "garbage!");
        size = note.file.size();
        note.file.writeFile(path);
    }

    TempFolder folder;
    const std::string path = folder.file("a.note");
    // Kept by the helper so a test can compare the stream's position with the real end of the
    // file.
    std::int32_t size = 0;
};

TEST_F(MoveToTail, AnOlderFileIsNotCheckedForItsTail) {
    writeWithoutTail("IW_FILE_VER_20230015");
    IwStream stream = iwfopen(path.c_str(), "rb+");
    // The older version passes with a spoiled tail, and the stream still has to stand at the end,
    // ready for appending.
    ASSERT_TRUE(move2FileTail(stream));
    EXPECT_EQ(std::ftell(stream.get()), size);
}

TEST_F(MoveToTail, ACurrentFileWithoutTailClosesAndEmptiesTheHandle) {
    writeWithoutTail(kCurrentFileVersion);
    IwStream stream = iwfopen(path.c_str(), "rb+");
    LogCapture log;
    EXPECT_FALSE(move2FileTail(stream));
    // Failure closes the file and empties the caller's handle, so the stream must not be used
    // afterwards. A second close is harmless and answers true.
    EXPECT_FALSE(stream);
    EXPECT_TRUE(iwfclose(stream, kCloseOnly)) << "a caller closing its own handle meets an empty one";
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("file trail str error"));
}

TEST_F(MoveToTail, TheSecondFormGivesTheEndWithTheStreamThere) {
    auto note = soundNote(kCurrentFileVersion, 1, 4096);
    note.file.writeFile(path);
    IwStream stream = iwfopen(path.c_str(), "rb+");
    // No valid end is -1, so the check below proves that the call wrote the value.
    std::int64_t end = -1;
    ASSERT_TRUE(move2FileTail(stream, end));
    EXPECT_EQ(end, note.file.size());
    EXPECT_EQ(std::ftell(stream.get()), end);
}

TEST_F(MoveToTail, RefusesAnEmptyHandle) {
    // A handle that was never opened is refused with its own message, not treated as a file
    // without a tail.
    IwStream stream;
    LogCapture log;
    EXPECT_FALSE(move2FileTail(stream));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("ERROR para fp is null"));
}

}  // namespace
}  // namespace notecore
