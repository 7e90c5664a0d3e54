// Builder-made notes of every older version through the note dispatcher to the current
// version: each ends sound, with its blocks back to back, and with its pages, keywords and
// strokes read back.

#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/temp_folder.h"
#include "log/note_clock.h"
#include "note_fixture/file_bytes.h"
#include "notecore/notecore.h"
#include "system_call_seam.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace notecore {
namespace {

using iw::test::StrokeBlockForm;
using iw::test::StrokeLayout;
using iw::test::TempFolder;
using testing::IsEmpty;

struct VersionCase {
    std::string version;
    StrokeLayout layout;
    StrokeBlockForm form = StrokeBlockForm::LengthFirst;
};

std::vector<VersionCase> noteVersions() {
    std::vector<VersionCase> cases = {{"IW_FILE_VER_20200001", StrokeLayout::Layout0001, StrokeBlockForm::CountFirst},
                                      {"IW_FILE_VER_20200002", StrokeLayout::Layout0002, StrokeBlockForm::CountFirst}};
    for (const char* version : {"IW_FILE_VER_20200003", "IW_FILE_VER_20200005", "IW_FILE_VER_20200006"})
        cases.push_back({version, StrokeLayout::Layout016});
    for (const char* version : {"IW_FILE_VER_20200007", "IW_FILE_VER_20200008", "IW_FILE_VER_20210009",
                                "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", "IW_FILE_VER_20220012"})
        cases.push_back({version, StrokeLayout::Layout007});
    for (const char* version : {"IW_FILE_VER_20220013", "IW_FILE_VER_20230014", "IW_FILE_VER_20230015"})
        cases.push_back({version, StrokeLayout::Current});
    return cases;
}

TEST(WholeNoteChain, EveryOlderVersionReachesTheCurrentOne) {
    const std::int64_t context = createInkWardenNote();
    for (const VersionCase& c : noteVersions()) {
        SCOPED_TRACE(c.version);
        TempFolder folder;
        const std::string path = folder.file("chain.note");
        iw::test::buildOldNote(test::threePageNote(c.version, c.layout, c.form)).file.writeFile(path);
        ASSERT_TRUE(updateNoteFile(path.c_str(), folder.file("chain.bak").c_str(), context));
        EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        const test::NoteSnapshot note = test::readNoteSnapshot(path);
        ASSERT_EQ(note.pages.size(), 3u);
        EXPECT_EQ(note.keywords.size(), 2u);
        // Handwriting stays; titles of the older layouts arrive as title strokes of their page.
        const auto handwriting = [](const TrailList& strokes) {
            return std::count_if(strokes.begin(), strokes.end(), [](const TrailContainer& s) { return !s.isTitleTrail(); });
        };
        EXPECT_EQ(handwriting(note.pages[1].strokes), 1);
        EXPECT_EQ(handwriting(note.pages[2].strokes), 0);
        EXPECT_EQ(note.pages[0].layers.front().bitmap.empty(), false);
    }
    freeCommon(context);
}

// Keeps the note's bytes at every pause between two steps of a run.
class StepStates final : public NoteClock {
public:
    explicit StepStates(std::string path) : path_(std::move(path)) { setNoteClock(this); }
    ~StepStates() override { setNoteClock(nullptr); }
    WallTime now() const override { return WallTime{}; }
    void sleepFor(std::chrono::milliseconds duration) override {
        if (duration == std::chrono::milliseconds(10)) states.push_back(iw::test::readFileBytes(path_));
    }
    std::vector<std::string> states;

private:
    std::string path_;
};

TEST(WholeNoteChain, AWriteFailureAtEachWritePointLeavesTheStateBeforeTheFailingStep) {
    const std::int64_t context = createInkWardenNote();
    TempFolder folder;
    const std::string path = folder.file("chain.note");
    const std::string initial =
        iw::test::buildOldNote(test::threePageNote("IW_FILE_VER_20220013", StrokeLayout::Current,
                                                   StrokeBlockForm::LengthFirst)).file.bytes();
    iw::test::writeFileBytes(path, initial);
    std::vector<std::string> states{initial};
    int writes = 0;
    {
        StepStates clock(path);
        test::SystemCallSeam seam;
        seam.calls().fwrite = [&writes](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
            ++writes;
            return std::fwrite(data, size, count, stream);
        };
        ASSERT_TRUE(updateNoteFile(path.c_str(), "", context));
        states.insert(states.end(), clock.states.begin(), clock.states.end());
    }
    const std::string current = iw::test::readFileBytes(path);
    ASSERT_GT(writes, 10);
    for (int failing = 0; failing < writes; ++failing) {
        SCOPED_TRACE(testing::Message() << "write " << failing);
        iw::test::writeFileBytes(path, initial);
        {
            test::SystemCallSeam seam;
            int call = 0;
            seam.calls().fwrite = [&](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
                if (call++ != failing) return std::fwrite(data, size, count, stream);
                errno = ENOSPC;
                return std::size_t{0};
            };
            EXPECT_FALSE(updateNoteFile(path.c_str(), "", context));
        }
        const std::string after = iw::test::readFileBytes(path);
        EXPECT_NE(std::find(states.begin(), states.end(), after), states.end());
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        EXPECT_TRUE(updateNoteFile(path.c_str(), "", context));
        EXPECT_EQ(iw::test::readFileBytes(path), current);
    }
    freeCommon(context);
}

}  // namespace
}  // namespace notecore
