// One table over the mark chain's rewrite steps: what each member does differently at its
// begin, its log lines, its stop test, its stale-sibling text, and that no failure at any write
// point touches the mark.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "log_capture/log_capture.h"
#include "mark_chain.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "sibling_checks.h"
#include "stored_layouts.h"
#include "upgrade_marks.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using testing::Contains;
using testing::Not;
using testing::StartsWith;

// One row describes one step. The source version selects the chain row, and SetUp asserts that
// this row carries the same step name, so a table entry that drifts from the chain fails at once.
struct Member {
    std::string step;
    std::string source;    // a version the step takes
    bool pollsStop;        // "current process page:", 52 and the flag cleared
    int missingMark;       // the code for a mark that does not exist
    std::string staleText; // the start of the line for a sibling that cannot be removed
    // GoogleTest finds this by argument-dependent lookup and prints the step name; otherwise it
    // would show the struct as raw bytes.
    friend void PrintTo(const Member& m, std::ostream* out) { *out << m.step; }
};

// Has to be defined before kMembers, which copies it: objects of one source file are initialised
// in the order of their definitions.
const std::string kStale = "updateFile had been created and failed to remove it.errno:";

// The code for a missing mark is 30 for the first step, 21 up to updateFileForMark5 and 35 from
// updateFileForMark6 on. The text of updateFileForMark4 has a space before ".errno", so it cannot
// share kStale.
const Member kMembers[] = {
    // (The stroke loader of marks before 20200002 tests the stop flag itself.)
    {"updateFileForMark1", "IW_FILE_VER_20200002", false, 30, kStale},
    {"updateFileForMark2", "IW_FILE_VER_20200003", false, 21, kStale},
    {"updateFileForMark3", "IW_FILE_VER_20200005", false, 21, kStale},
    {"updateFileForMark4", "IW_FILE_VER_20200006", false, 21, "updateFile had been created and failed to remove it .errno:"},
    {"updateFileForMark5", "IW_FILE_VER_20200007", false, 21, kStale},
    {"updateFileForMark6", "IW_FILE_VER_20200008", false, 35, kStale},
    {"updateFileForMark7", "IW_FILE_VER_20210009", true, 35, kStale},
    {"updateFileForMark9", "IW_FILE_VER_20220011", true, 35, kStale},
    {"updateMark15", "IW_FILE_VER_20230014", true, 35, kStale},
};

// Takes layout and block form from the version, so that the strokes in the file are stored the way
// that version says.
test::OldNotePlan markOfVersion(const std::string& version) {
    const test::StoredLayout stored = test::storedLayoutOf(version);
    return test::threePageMark(version, stored.layout, stored.form);
}

class MarkStepMember : public testing::TestWithParam<Member> {
protected:
    // The null check must come first, as the next line reads through row. A failed ASSERT here
    // also keeps the test body from running.
    void SetUp() override {
        row = test::markRowFor(GetParam().source);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->step, GetParam().step);
        buildOldNote(markOfVersion(GetParam().source)).file.writeFile(mark);
        original = readFileBytes(mark);
    }

    std::int32_t run() { return test::runMarkStep(*row, common, mark, backup); }

    void expectMarkKept() { test::expectFileKeptAndSiblingClosed(mark, original, sibling); }

    TempFolder folder;
    const std::string mark = folder.file("page.mark");
    const std::string sibling = mark + ".update";
    const std::string backup = folder.file("backup/page.mark");
    const test::MarkChainRow* row = nullptr;
    std::string original;
    IwCommon common;
};

TEST_P(MarkStepMember, BeginAndSuccessLines) {
    const LogCapture log;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(readFileVersion(mark.c_str()), row->target);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(GetParam().step + " Begin"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(GetParam().step + " success"));
    const auto progress = Contains(StartsWith("current process page:"));
    // Progress lines and the stop test go together in these steps, so one flag in the table
    // decides both expectations.
    if (GetParam().pollsStop) {
        EXPECT_THAT(log.messages(google::GLOG_INFO), progress);
    } else {
        EXPECT_THAT(log.messages(google::GLOG_INFO), Not(progress));
    }
}

TEST_P(MarkStepMember, StopRequestBeforeTheFirstPage) {
    requestUpgradeStop(common);
    const LogCapture log;
    if (GetParam().pollsStop) {
        EXPECT_EQ(run(), 52);
        EXPECT_FALSE(upgradeStopRequested(common));
        expectMarkKept();
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user stop file update at this time"));
        EXPECT_THAT(log.messages(google::GLOG_INFO), Not(Contains(GetParam().step + " success")));
    } else {
        // A step that does not poll finishes its work and leaves the request standing for whoever
        // tests the flag next.
        EXPECT_EQ(run(), 0);
        EXPECT_TRUE(upgradeStopRequested(common));
    }
}

TEST_P(MarkStepMember, MissingMark) {
    std::filesystem::remove(mark);
    EXPECT_EQ(run(), GetParam().missingMark);
    // The missing source must be noticed without leaving a sibling behind.
    EXPECT_FALSE(std::filesystem::exists(sibling));
}

TEST_P(MarkStepMember, SiblingThatCannotBeRemoved) {
    // The entry inside makes the directory non-empty, so a plain remove of the sibling path fails,
    // and the step has to report 36 instead of writing over it.
    std::filesystem::create_directories(sibling + "/inside");
    const LogCapture log;
    EXPECT_EQ(run(), 36);
    expectMarkKept();
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(StartsWith(GetParam().staleText)));
}

TEST_P(MarkStepMember, EveryWritePointInTurn) {
    // The counting run succeeds and so upgrades its file. It works on a copy, which leaves the
    // mark at its source version for the failing runs.
    const std::string copy = folder.file("copy.mark");
    std::filesystem::copy_file(mark, copy);
    const int writes = test::countStreamWrites(
        [&] { ASSERT_EQ(test::runMarkStep(*row, common, copy, folder.file("backup/copy.mark")), 0); });
    // Guards the loop below: with a count of 0 it would pass without testing anything.
    ASSERT_GT(writes, 15);
    // Counts from 1 up to and including the total, so with 20 writes the step runs 20 times,
    // failing at a later write each time. Checking the mark after each run also ensures that the
    // next one starts from the same bytes.
    for (int failing = 1; failing <= writes; ++failing) {
        test::withStreamWriteFailing(failing, [&] { EXPECT_NE(run(), 0) << "write " << failing; });
        expectMarkKept();
    }
}

// The step names serve as test names, which must be unique and made of letters, digits or
// underscores; a second row for the same step would need another name.
INSTANTIATE_TEST_SUITE_P(RewriteSteps, MarkStepMember, testing::ValuesIn(kMembers),
                         [](const testing::TestParamInfo<Member>& info) { return info.param.step; });

}  // namespace
}  // namespace notecore
