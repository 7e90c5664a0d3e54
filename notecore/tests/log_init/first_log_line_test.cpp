// The library sets glog up on its first line, once, as the program "Note".

#include "log/note_log.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FirstLogLine, SetsUpGlogOnceAsNote) {
    ASSERT_FALSE(google::IsGoogleLoggingInitialized());

    NOTE_LOG(INFO) << "first line";
    ASSERT_TRUE(google::IsGoogleLoggingInitialized());
    NOTE_LOG(INFO) << "second line sets nothing up again";  // a second set-up would abort

    // Once lines go to a folder, glog names the files after the program.
    iw::test::TempFolder folder;
    FLAGS_logtostderr = false;
    FLAGS_log_dir = folder.path().string();
    NOTE_LOG(WARNING) << "a line into a file";
    google::FlushLogFiles(google::GLOG_INFO);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "Note.INFO"));
    FLAGS_logtostderr = true;
}

}  // namespace
