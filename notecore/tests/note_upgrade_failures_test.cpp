// Every way upgrade steps 1 and 2 can fail, each leaving the note as it was and the sibling
// closed, and the lock that keeps two steps on one note apart.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_1_2.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "sibling_checks.h"
#include "system_call_seam.h"
#include "upgrade_notes.h"
#include "write_points.h"

#include <fcntl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using testing::Contains;
using iw::test::TempFolder;

// Builds an old three-page note, makes one stage of the upgrade go wrong and checks the result
// code and what is left on disk. A step writes the new note into a sibling ending in ".update" and
// renames it over the note at the end, so until then the note must stay the same byte for byte.
// Trouble comes from a changed step, a changed plan, a prepared sibling or replaced system calls.
// The common object lives as long as the fixture and carries a stop request, while each run gets a
// new data file.
class UpgradeStepFailure : public testing::Test {
protected:
    TempFolder folder;
    // Members are initialised in the order of declaration: path needs folder, and sibling needs
    // path.
    std::string path = folder.file("old.note");
    std::string sibling = path + ".update";
    std::string original;
    IwCommon common;

    void writeNote(test::OldNotePlan plan = test::threePageNote("IW_FILE_VER_20200001", test::StrokeLayout::Layout0001,
                                                                 test::StrokeBlockForm::CountFirst)) {
        iw::test::buildOldNote(plan).file.writeFile(path);
        // Taken again at each write, so a test that writes another plan is compared with that note
        // and not with the one from SetUp.
        original = readFileBytes(path);
    }
    void SetUp() override { writeNote(); }

    std::int32_t run(const RewriteStep& step) {
        IwDataFile dataFile;
        return runRewriteStep(step, dataFile, common, path);
    }

    void expectNoteKept() { test::expectFileKeptAndSiblingClosed(path, original, sibling); }
};

TEST_F(UpgradeStepFailure, StopRequestAtTheStartOfPageTwo) {
    RewriteStep step = updateFile1Step();
    // The added stage runs last on page 1. The request is noticed once page 2 has begun, hence its
    // progress line before result 52.
    step.pageStages.push_back([](RewriteRun& rewrite, PageRewrite& page) {
        if (page.number == 1) requestUpgradeStop(rewrite.common);
        return 0;
    });
    const LogCapture log;
    EXPECT_EQ(run(step), 52);
    expectNoteKept();
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current process page:2"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user stop file update at this time"));
}

TEST_F(UpgradeStepFailure, SiblingThatCannotBeRemoved) {
    // A directory with something in it resists a plain remove, so the stale sibling stays and the
    // step gives 36.
    std::filesystem::create_directories(sibling + "/inside");
    EXPECT_EQ(run(updateFile1Step()), 36);
    expectNoteKept();
}

TEST_F(UpgradeStepFailure, ExclusiveCreateRefused) {
    test::SystemCallSeam seam;
    seam.calls().open = [](const char* file, int flags, mode_t mode) {
        // Only the exclusive create fails; other opens reach the real call, so the note can still
        // be read.
        if ((flags & O_EXCL) != 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(file, flags, mode);
    };
    EXPECT_EQ(run(updateFile1Step()), 1);
    expectNoteKept();
}

TEST_F(UpgradeStepFailure, RejectedStrokeRecordOnPageTwo) {
    auto plan = test::threePageNote("IW_FILE_VER_20200001", test::StrokeLayout::Layout0001,
                                    test::StrokeBlockForm::CountFirst);
    // The five-byte record sits on page 2, so the refusal with 13 comes in the middle of the
    // rewrite, after page 1.
    plan.pages[1].strokes = {"short"};
    writeNote(plan);
    EXPECT_EQ(run(updateFile1Step()), 13);
    expectNoteKept();
}

// A failed close of the sibling after a failure turns the result into 25.
TEST_F(UpgradeStepFailure, SiblingCloseFailingAfterAFailure) {
    auto plan = test::threePageNote("IW_FILE_VER_20200001", test::StrokeLayout::Layout0001,
                                    test::StrokeBlockForm::CountFirst);
    plan.pages[1].strokes = {"short"};
    writeNote(plan);
    test::SystemCallSeam seam;
    seam.calls().fclose = [this](std::FILE* stream) {
        // The path must be looked up while the descriptor is still open. The stream is then really
        // closed before EOF is reported, so nothing stays open.
        const bool isSibling = test::pathOfDescriptor(fileno(stream)) == sibling;
        const int result = std::fclose(stream);
        return isSibling ? EOF : result;
    };
    EXPECT_EQ(run(updateFile1Step()), 25);
    expectNoteKept();
}

TEST_F(UpgradeStepFailure, RenameRefusedLeavesTheVerifiedSibling) {
    {
        test::SystemCallSeam seam;
        seam.calls().rename = [](const char*, const char*) {
            errno = EXDEV;
            return -1;
        };
        // Rename is the last step, so the sibling is already complete and is left in place; the
        // check below reads it once the seam is gone.
        EXPECT_EQ(run(updateFile1Step()), 37);
    }
    expectNoteKept();
    EXPECT_TRUE(verifyFileUsefulWithVersion(sibling.c_str(), kStepOneTwoTarget));
}

TEST_F(UpgradeStepFailure, EveryWritePointInTurn) {
    const std::string copy = folder.file("copy.note");
    std::filesystem::copy_file(path, copy);
    // The counting run upgrades a copy, because a successful run on the note itself would leave
    // the loop nothing to upgrade.
    const int writes = test::countStreamWrites([&] {
        IwDataFile dataFile;
        ASSERT_EQ(runRewriteStep(updateFile1Step(), dataFile, common, copy), 0);
    });
    // Guards the loop: with a count of zero it would pass without trying anything.
    ASSERT_GT(writes, 20);
    for (int failing = 1; failing <= writes; ++failing) {
        test::withStreamWriteFailing(failing, [&] { EXPECT_NE(run(updateFile1Step()), 0) << "write " << failing; });
        expectNoteKept();
    }
    test::SystemCallSeam seam;
    // fsync is not a stream write, so the loop above does not reach it.
    seam.calls().fsync = [](int) {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(run(updateFile1Step()), 33);
    expectNoteKept();
}

TEST_F(UpgradeStepFailure, MissingNote) {
    std::filesystem::remove(path);
    EXPECT_EQ(run(updateFile1Step()), 21);
    EXPECT_EQ(run(updateFile2Step()), 30);
    EXPECT_FALSE(std::filesystem::exists(sibling));
}

TEST_F(UpgradeStepFailure, SecondStepWhileTheFirstHoldsTheLock) {
    RewriteStep first = updateFile1Step();
    std::int32_t second = -1;
    // Starts a second upgrade while the first is at page 1. Both run on one thread, so the lock
    // has to refuse at once with 36; waiting would never end. The captured original reader still
    // does the real reading afterwards.
    first.readPage = [&, read = first.readPage](IwFileLoad& load, IwPageFeature& page, int number) {
        if (number == 1) {
            IwDataFile other;
            IwCommon otherCommon;
            second = updateFile1(other, otherCommon, path);
        }
        return read(load, page, number);
    };
    EXPECT_EQ(run(first), 0);
    EXPECT_EQ(second, 36);
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), kStepOneTwoTarget));
}

TEST_F(UpgradeStepFailure, PlantedLinkAtTheSiblingIsNotFollowed) {
    const std::string outside = folder.file("outside.bin");
    iw::test::writeFileBytes(outside, "keep me");
    std::filesystem::create_symlink(outside, sibling);
    // Success with the target unchanged means the link itself was replaced; writing through it
    // would have overwritten outside.bin.
    EXPECT_EQ(run(updateFile1Step()), 0);
    EXPECT_EQ(readFileBytes(outside), "keep me");
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), kStepOneTwoTarget));
}

}  // namespace
}  // namespace notecore
