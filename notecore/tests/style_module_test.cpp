// Page styles: STYLE_ data blocks read by offset.

#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;

TEST(StyleData, ReadsTheBlockAtItsOffset) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    // The length 6 is passed because the text holds a zero byte; without it the string would end
    // after the four bytes of "\x89PNG".
    const std::int32_t style = file.dataBlock(std::string("\x89PNG\0x", 6));
    // A length word that claims 50 bytes with no such payload added after it, for the failing
    // reads below.
    const std::int32_t cut = file.lengthWord(50);
    file.writeFile(folder.file("a.note"));
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(folder.file("a.note")));

    IwDataBuffer buffer;
    ASSERT_EQ(load.fetchStyleData(buffer, style), 0);
    EXPECT_EQ(buffer.m_styleSite, style);
    EXPECT_EQ(buffer.length, 6);
    // The buffer holds seven bytes for a length of 6: a zero follows the block, so users must go
    // by length and not by data.size().
    EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), std::string("\x89PNG\0x\0", 7));

    LogCapture log;
    IwDataBuffer failed;
    // The same cut block gives 17 from the plain reader but 32 through IwFileLoad, while 12 comes
    // from an IwFileLoad that was never bound to a file. Each of the three calls logs one error,
    // in this order.
    EXPECT_EQ(readStyleData(failed, cut, folder.file("a.note")), 17);
    EXPECT_EQ(load.fetchStyleData(failed, cut), 32);
    EXPECT_EQ(IwFileLoad().fetchStyleData(failed, style), 12);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("file size error", "file size error",
                                                              "fetch style data error"));
}

TEST(StyleData, OffsetZeroOpensNoFile) {
    LogCapture log;
    IwDataBuffer buffer;
    // The path does not exist, so an attempt to open it would be expected to add an error of its
    // own; the single message shows that offset 0 is refused before that.
    EXPECT_EQ(readStyleData(buffer, 0, "/no/such/file.note"), 32);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("wrong m_styleSite value:0"));
}

}  // namespace
}  // namespace notecore
