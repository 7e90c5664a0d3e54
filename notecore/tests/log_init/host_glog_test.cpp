// A host that set glog up itself before the library's first line keeps its set-up, and the
// library's lines still reach it.

#include "log/note_log.h"
#include "log_capture/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostGlog, LibraryLogsThroughTheHostsSetUp) {
    iw::test::LogCapture capture;
    NOTE_LOG(ERROR) << "library line";  // would abort if the library set glog up a second time
    EXPECT_EQ(capture.messages(google::GLOG_ERROR), std::vector<std::string>{"library line"});
}

}  // namespace

int main(int argc, char** argv) {
    google::InitGoogleLogging("host");
    FLAGS_logtostderr = true;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
