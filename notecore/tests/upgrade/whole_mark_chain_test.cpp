// Builder-made marks of every older version through the mark dispatcher to the current
// version: each ends sound, with its blocks back to back, its MAINLAYER bitmaps, keywords and
// strokes read back; a 20200004 mark is refused and left alone.

#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::StrokeBlockForm;
using iw::test::StrokeLayout;
using iw::test::TempFolder;
using testing::Contains;
using testing::IsEmpty;

struct VersionCase {
    std::string version;
    StrokeLayout layout;
    StrokeBlockForm form = StrokeBlockForm::LengthFirst;
};

std::vector<VersionCase> markVersions() {
    std::vector<VersionCase> cases = {{"IW_FILE_VER_20200001", StrokeLayout::Layout0001, StrokeBlockForm::CountFirst},
                                      {"IW_FILE_VER_20200002", StrokeLayout::Layout0002, StrokeBlockForm::CountFirst}};
    for (const char* version : {"IW_FILE_VER_20200003", "IW_FILE_VER_20200005", "IW_FILE_VER_20200006"})
        cases.push_back({version, StrokeLayout::Layout016});
    for (const char* version : {"IW_FILE_VER_20200007", "IW_FILE_VER_20200008", "IW_FILE_VER_20210009",
                                "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", "IW_FILE_VER_20220012"})
        cases.push_back({version, StrokeLayout::Layout007});
    for (const char* version : {"IW_FILE_VER_20220013", "IW_FILE_VER_20230014"})
        cases.push_back({version, StrokeLayout::Current});
    return cases;
}

TEST(WholeMarkChain, EveryOlderVersionReachesTheCurrentOne) {
    const std::int64_t context = createInkWardenNote();
    for (const VersionCase& c : markVersions()) {
        SCOPED_TRACE(c.version);
        TempFolder folder;
        const std::string path = folder.file("chain.mark");
        iw::test::buildOldNote(test::threePageMark(c.version, c.layout, c.form)).file.writeFile(path);
        const test::NoteSnapshot source = test::readNoteSnapshot(path);
        ASSERT_TRUE(updateMarkFile(path.c_str(), folder.file("chain.bak").c_str(), context));
        EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
        EXPECT_EQ(readFileTypeWord(path.c_str()), "mark");
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        const test::NoteSnapshot mark = test::readNoteSnapshot(path);
        ASSERT_EQ(mark.pages.size(), 3u);
        EXPECT_EQ(mark.keywords.size(), 2u);
        EXPECT_TRUE(mark.titles.empty());
        for (std::size_t page = 0; page < 3; ++page) {
            ASSERT_FALSE(mark.pages[page].layers.empty());
            EXPECT_EQ(mark.pages[page].layers.front().bitmap, source.pages[page].layers.front().bitmap);
            EXPECT_EQ(mark.pages[page].strokes.empty(), source.pages[page].strokes.empty());
        }
    }
    freeCommon(context);
}

TEST(WholeMarkChain, A20200004MarkIsRefusedAndLeftAlone) {
    const std::int64_t context = createInkWardenNote();
    const TempFolder folder;
    const std::string path = folder.file("old.mark");
    iw::test::buildOldNote(
        test::threePageMark("IW_FILE_VER_20200004", StrokeLayout::Layout016, StrokeBlockForm::LengthFirst))
        .file.writeFile(path);
    const std::string before = iw::test::readFileBytes(path);
    const iw::test::LogCapture log;
    EXPECT_FALSE(updateMarkFile(path.c_str(), folder.file("old.bak").c_str(), context));
    EXPECT_EQ(iw::test::readFileBytes(path), before);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("not support update"));
    freeCommon(context);
}

}  // namespace
}  // namespace notecore
