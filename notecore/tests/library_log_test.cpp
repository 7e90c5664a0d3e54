// The library log's line forms and the debug dump.

#include "fake_note_clock.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(LibraryLog, SystemErrorAndCostTimeForms) {
    // The two labels differ in the text between the number and the message: Comma gives
    // "5,errmsg:", Plain gives "22errmsg:" with no separator.
    EXPECT_EQ(log::systemErrorText("fwrite error----errno:", 5, log::ErrmsgLabel::Comma),
              "fwrite error----errno:5,errmsg:Input/output error");
    EXPECT_EQ(log::systemErrorText("fseek failed-----errno:", 22, log::ErrmsgLabel::Plain),
              "fseek failed-----errno:22errmsg:Invalid argument");

    test::FakeNoteClock clock;
    const WallTime start = clock.now();
    // 1001500 microseconds are 1001.5 milliseconds, so the cost is given in milliseconds with its
    // fraction kept.
    clock.advance(std::chrono::microseconds(1001500));
    EXPECT_EQ(log::costTime("copyFile", start), "copyFile cost time:1001.5");
}

TEST(DebugDump, PendingPairsGoOutInOneLine) {
    LogCapture log;
    // A false flag holds the pair back and a true one writes out what is pending. The line carries
    // the place of the flushing call, 42 and not 41, with the folders cut from the path. The later
    // "c:3" line shows that flushing also empties the pending text.
    DEBUGLOG("/src/draw/trail.cpp", 41, false, "a", "1");
    EXPECT_THAT(log.messages(google::GLOG_INFO), IsEmpty());
    DEBUGLOG("/src/draw/trail.cpp", 42, true, "b", "2");
    DEBUGLOG("plain.cpp", 7, true, "c", "3");
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("DEBUGLOG(trail.cpp:42) a:1b:2", "DEBUGLOG(plain.cpp:7) c:3"));
}

TEST(DebugDump, WritesNothingWhileOff) {
    ASSERT_TRUE(debugDumpEnabled()) << "on from the start";
    LogCapture log;
    setDebugDumpEnabled(false);
    // Had this pair been kept while the dump is off, "lost:1" would appear in front of "kept:3".
    DEBUGLOG("f.cpp", 1, false, "lost", "1");
    DEBUGLOG("f.cpp", 2, true, "lost", "2");
    setDebugDumpEnabled(true);
    DEBUGLOG("f.cpp", 3, true, "kept", "3");
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("DEBUGLOG(f.cpp:3) kept:3"));
}

TEST(DebugDump, CollectsNothingWhileInfoLinesAreDropped) {
    LogCapture log;
    const int level = FLAGS_minloglevel;
    FLAGS_minloglevel = google::GLOG_WARNING;
    DEBUGLOG("f.cpp", 1, false, "dropped", "1");
    DEBUGLOG("f.cpp", 2, true, "dropped", "2");
    // Left without a flush on purpose: a collected pair would still be pending once the level is
    // restored, and would join the "kept" line.
    DEBUGLOG("f.cpp", 3, false, "dropped", "3");
    FLAGS_minloglevel = level;
    DEBUGLOG("f.cpp", 4, true, "kept", "4");
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("DEBUGLOG(f.cpp:4) kept:4"));
}

}  // namespace
}  // namespace notecore
