// The export frame: the Begin and End lines of each form, text arguments, and exceptions that
// become the failure value between the two lines.

#include "fake_note_clock.h"
#include "log_capture/log_capture.h"
#include "morvo_iw/export_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <optional>
#include <stdexcept>

namespace notecore {
namespace {

using iw::test::DebugLines;
using iw::test::LogCapture;
using testing::ElementsAre;
using testing::IsEmpty;

// Runs small bodies through runExport and compares the captured log with the exact Begin and End
// lines, in order. Each case passes a name with an ExportLines form, a failure value where the
// body returns something, and the body itself, which may take an ExportCall to fetch text
// arguments or alter the End line. The fake clock stands still unless a body advances it, which
// makes printed durations exact. The log capture is shared by several calls within a test, so it
// is cleared between them or read back as one sequence.
TEST(ExportFrame, EndLineForms) {
    test::FakeNoteClock clock;
    LogCapture log;
    const struct {
        ExportLines lines;
        std::vector<std::string> expected;
    } rows[] = {
        {ExportLines::None, {}},
        {ExportLines::BeginEnd, {"work Begin.//////////", "work End.//////////"}},
        {ExportLines::BeginEndMarked, {"work Begin.//////////", "work End.////////// cost time:"}},
        {ExportLines::BeginEndTimed, {"work Begin.//////////", "work End.////////// cost time:2.5"}},
    };
    for (const auto& row : rows) {
        log.clear();
        // The clock moves inside the body, between the two lines: 2500 microseconds come out as
        // 2.5, so the timed form counts in milliseconds. BeginEndMarked prints the same label with
        // no number after it.
        EXPECT_EQ(runExport({"work", row.lines}, 0, [&] {
                      clock.advance(std::chrono::microseconds(2500));
                      return 7;
                  }),
                  7);
        EXPECT_EQ(log.messages(google::GLOG_INFO), row.expected);
    }

    for (const bool debug : {false, true}) {
        log.clear();
        // The optional lets a DebugLines object live for just the second pass; without one the End
        // line is missing, and with one it ends in a bare "cost time:".
        std::optional<DebugLines> debugLines;
        if (debug) debugLines.emplace();
        testing::internal::CaptureStdout();
        runExport({"work", ExportLines::BeginDebugEnd}, [] {});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const std::vector<std::string> expected =
            debug ? std::vector<std::string>{"work Begin.//////////", "work End.////////// cost time:"}
                  : std::vector<std::string>{"work Begin.//////////"};
        EXPECT_EQ(log.messages(google::GLOG_INFO), expected) << debug;
    }

    log.clear();
    runExport({"work", ExportLines::BeginEnd}, [](ExportCall& call) { call.appendToEnd("1"); });
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("work Begin.//////////", "work End.//////////1"));

    log.clear();
    // skipEnd drops the whole End line, even in the form that would have printed a duration.
    runExport({"work", ExportLines::BeginEndTimed}, [](ExportCall& call) { call.skipEnd(); });
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("work Begin.//////////"));
}

TEST(ExportFrame, TextArgumentsAreCopiedOrRefused) {
    LogCapture log;
    // Three different strings keep the outcomes apart: the path itself, "refused" if text gives
    // nothing, and "failed" if the frame fell back to its failure value.
    const auto copied = runExport({"work", ExportLines::None}, std::string("failed"), [](ExportCall& call) {
        return call.text("a/b.note").value_or("refused");
    });
    EXPECT_EQ(copied, "a/b.note");
    // The cast gives both list elements the type const char*, without which the list's type could
    // not be deduced.
    for (const char* refused : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_EQ(runExport({"work", ExportLines::None}, -1, [&](ExportCall& call) { return call.text(refused) ? 0 : -1; }),
                  -1);
    }
    EXPECT_EQ(runExport({"work", ExportLines::None}, -1,
                        [](ExportCall& call) { return call.text("", "sNotePath is empty") ? 0 : -1; }),
              -1);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("para is empty.", "para is empty.", "sNotePath is empty"));
}

TEST(ExportFrame, ExceptionsBecomeTheFailureValueBetweenBeginAndEnd) {
    LogCapture log;
    EXPECT_EQ(runExport({"throwing", ExportLines::BeginEnd}, -1, []() -> int { throw std::runtime_error("boom"); }), -1);
    // CV_Error puts its own details around the message in what(), so the check further down looks
    // for the start of the line and for "bad matrix" instead of the whole text.
    EXPECT_EQ(runExport({"opencv", ExportLines::None}, -2,
                        []() -> int { CV_Error(cv::Error::StsBadArg, "bad matrix"); }),
              -2);
    // An int is no std::exception and has no what(), hence the "unknown" in its line.
    EXPECT_EQ(runExport({"strange", ExportLines::None}, 1, []() -> int { throw 42; }), 1);
    runExport({"voidThrowing", ExportLines::None}, [] { throw std::bad_alloc(); });

    const auto entries = log.entries();
    ASSERT_GE(entries.size(), 3U);
    EXPECT_EQ(entries[0].message, "throwing Begin.//////////");
    EXPECT_EQ(entries[1].message, "throwing exception:boom");
    EXPECT_EQ(entries[1].severity, google::GLOG_ERROR);
    EXPECT_EQ(entries[2].message, "throwing End.//////////");
    // Errors come in call order, so index 0 is the "boom" line already checked through entries.
    const auto errors = log.messages(google::GLOG_ERROR);
    ASSERT_EQ(errors.size(), 4U);
    EXPECT_THAT(errors[1], testing::AllOf(testing::StartsWith("opencv exception:"), testing::HasSubstr("bad matrix")));
    EXPECT_EQ(errors[2], "strange exception:unknown");
    EXPECT_EQ(errors[3], "voidThrowing exception:std::bad_alloc");
}

}  // namespace
}  // namespace notecore
