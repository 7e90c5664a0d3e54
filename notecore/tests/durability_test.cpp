// Sync and rename reach the device: the system calls they make, seen through the adapter's
// table, and what an injected failure does.

#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "adapter/wfile_sync.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using test::pathOfDescriptor;
using test::SystemCallSeam;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Fixture that replaces fsync and rename in the adapter's table with wrappers which note each call
// in order and then make the real one. Tests can thus check the exact sequence, or put a failing
// function in a wrapper's place.
class Durability : public testing::Test {
protected:
    void SetUp() override {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before a test opens it.
        std::ofstream(file) << "content";
        seam.calls().fsync = [this](int descriptor) {
            calls.push_back("fsync " + pathOfDescriptor(descriptor));
            return ::fsync(descriptor);
        };
        seam.calls().rename = [this](const char* from, const char* to) {
            calls.push_back(std::string("rename ") + from + " " + to);
            return std::rename(from, to);
        };
    }

    TempFolder folder;
    const std::string file = folder.file("a.note");
    const std::string renamed = folder.file("b.note");
    SystemCallSeam seam;
    std::vector<std::string> calls;
};

TEST_F(Durability, CloseWithSyncFsyncsTheDescriptorOnce) {
    IwStream stream = iwfopen(file.c_str(), "rb+");
    // ElementsAre below matches the whole list, so a second fsync would fail the test as well as a
    // missing one.
    ASSERT_TRUE(iwfclose(stream, kFlushSyncClose));
    EXPECT_THAT(calls, ElementsAre("fsync " + file));
}

TEST_F(Durability, SyncFileByPathFsyncsTheFile) {
    EXPECT_TRUE(syncFileByPath(file.c_str()));
    EXPECT_THAT(calls, ElementsAre("fsync " + file));
}

TEST_F(Durability, WfsyncFileFsyncsTheFile) {
    LogCapture log;
    wfsyncFile(file.c_str());
    EXPECT_THAT(calls, ElementsAre("fsync " + file));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("fsyncFile FlushFileBuffers success! "));
}

TEST_F(Durability, RenameSyncsTheRenamedFileAndItsFolder) {
    EXPECT_TRUE(rename_sync_file(file.c_str(), renamed.c_str()));
    // The order matters: the file is synced under its new name, and then the folder, because the
    // folder's entry holds the rename itself.
    EXPECT_THAT(calls, ElementsAre("rename " + file + " " + renamed, "fsync " + renamed, "fsync " + folder.path().string()));
}

TEST_F(Durability, RenameWithFlagZeroDoesNothing) {
    // With flag 0 the call returns true without renaming, so true alone does not mean that the
    // file has moved.
    EXPECT_TRUE(rename_sync_file(0, file.c_str(), renamed.c_str()));
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(Durability, FailedSyncFailsTheCloseAndStillClosesOnce) {
    int closes = 0;
    // Replaces the recording wrapper with one that fails like a device error.
    seam.calls().fsync = [](int) {
        errno = EIO;
        return -1;
    };
    // Counts the closes but still performs them, so the real stream is released.
    seam.calls().fclose = [&closes](std::FILE* stream) {
        ++closes;
        return std::fclose(stream);
    };
    LogCapture log;
    IwStream stream = iwfopen(file.c_str(), "rb+");

    EXPECT_FALSE(iwfclose(stream, kFlushSyncClose));
    // The stream is empty even after a failed close, so the caller has nothing left to close.
    EXPECT_FALSE(stream);
    EXPECT_EQ(closes, 1);
    // On Linux EIO is 5, and the text is the system's own for that error.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iwsync failed-----errno:5,errmsg:Input/output error"));
}

TEST_F(Durability, FailedSyncFailsSyncFileByPathAndRename) {
    seam.calls().fsync = [](int) {
        errno = EIO;
        return -1;
    };
    LogCapture log;
    EXPECT_FALSE(syncFileByPath(file.c_str()));
    // The rename itself still goes through here and only the sync after it fails. False therefore
    // does not mean that the file kept its old name.
    EXPECT_FALSE(rename_sync_file(file.c_str(), renamed.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iwsync file failed"));
    EXPECT_THAT(log.messages(google::GLOG_WARNING), ElementsAre("rename_sync_file __new_path failed"));
}

TEST_F(Durability, FailedRenameIsReported) {
    LogCapture log;
    // The source does not exist, so the real rename fails and exactly one error is logged.
    EXPECT_FALSE(rename_sync_file(folder.file("missing").c_str(), renamed.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("Failed to rename file"));
}

}  // namespace
}  // namespace notecore
