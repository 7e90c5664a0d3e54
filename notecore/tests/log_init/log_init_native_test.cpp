// logInitNative sends the library's lines into log files of the folder it names.

#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(LogInitNative, WritesNoteLogFilesIntoTheFolder) {
    iw::test::TempFolder folder;
    logInitNative(folder.path().string().c_str());
    google::FlushLogFiles(google::GLOG_INFO);

    int logFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Note.") && name.ends_with(".log")) ++logFiles;
    }
    EXPECT_GE(logFiles, 1);
    FLAGS_logtostderr = true;  // the folder goes away with the test
}

}  // namespace
