// Builder-made marks of every older version through the mark dispatcher to the current
// version: each ends sound, with its blocks back to back, and reads back field by field as the
// builder wrote it, changed only by the conversions the steps on its way make; a 20200004 mark
// is refused and left alone; an upgraded mark asks for its landscape pages and gets them.

#include "chain_expectations.h"

#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "mark_chain.h"
#include "stored_layouts.h"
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

// Marks carry a style and, from 20220013 on, an outgoing link until the chain's end, which
// keeps neither, nor titles.
std::string writeMarkOfVersion(const TempFolder& folder, std::string_view version) {
    const std::string path = folder.file("chain.mark");
    const test::StoredLayout stored = test::storedLayoutOf(version);
    iw::test::OldNotePlan plan = test::threePageMark(std::string(version), stored.layout, stored.form);
    if (version == test::kMarkChainEnd) {
        plan.titles.clear();
    } else {
        plan.styles = {{"STYLE_style_white", test::layerBitmap(5000)}};
        if (compareFileVersions(version, "IW_FILE_VER_20220013") >= 0)
            plan.links = {{.footerKey = "LINKO_000102000100", .rect = "100,200,50,60", .bitmap = test::layerBitmap(900)}};
    }
    iw::test::buildOldNote(plan).file.writeFile(path);
    return path;
}

TEST(WholeMarkChain, EveryOlderVersionReachesTheCurrentOneWithItsContent) {
    const std::int64_t context = createInkWardenNote();
    for (const std::string_view version : test::kOlderVersions) {
        SCOPED_TRACE(version);
        const TempFolder folder;
        const std::string path = writeMarkOfVersion(folder, version);
        const test::NoteSnapshot source = test::readNoteSnapshot(path);
        ASSERT_TRUE(updateMarkFile(path.c_str(), folder.file("chain.bak").c_str(), context));
        EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
        EXPECT_EQ(readFileTypeWord(path.c_str()), "mark");
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        const test::NoteSnapshot upgraded = test::readNoteSnapshot(path);
        EXPECT_EQ(upgraded.version, test::kCurrentVersion);
        test::expectSameContent(test::expectedMarkAfterChain(source, version, upgraded), upgraded);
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

// The upgraded mark asks for its landscape pages; the listed upright page turns, the request
// is cleared, ids stay, and the strokes of pages with a MAINLAYER are drawn and free of
// disable areas; nothing else changes.
TEST(WholeMarkChain, A20230014MarkGetsItsLandscapePageAfterTheUpgrade) {
    const std::int64_t context = createInkWardenNote();
    const TempFolder folder;
    const std::string path = folder.file("chain.mark");
    iw::test::OldNotePlan plan = test::threePageMark("IW_FILE_VER_20230014", StrokeLayout::Current, StrokeBlockForm::LengthFirst);
    for (iw::test::OldPage& page : plan.pages) {
        iw::test::StrokeFields masked = test::stroke(test::kOther, {{10, 20}, {30, 40}});
        masked.disableAreas = {{1, 2, 3, 4, 5, 6}};
        masked.renderFlag = 0;
        page.strokes.push_back(iw::test::StrokeRecord(masked).bytes());
    }
    iw::test::buildOldNote(plan).file.writeFile(path);
    ASSERT_TRUE(updateMarkFile(path.c_str(), folder.file("chain.bak").c_str(), context));
    ASSERT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
    const test::NoteSnapshot upgraded = test::readNoteSnapshot(path);
    EXPECT_EQ(upgraded.feature.HORIZONTAL_CHECK, 1);
    ASSERT_TRUE(checkIfNeedGenerateHorizontalMarkPage(path.c_str()));
    ASSERT_FALSE(upgraded.pages.at(0).strokes.back().disableAreaList.empty());

    std::int32_t pages[] = {0};
    ASSERT_TRUE(generateHorizontalMarkPage(context, path.c_str(), folder.file("chain.bak").c_str(), IntArray{pages, 1}));
    EXPECT_FALSE(checkIfNeedGenerateHorizontalMarkPage(path.c_str()));
    EXPECT_TRUE(verifyFileUseful(path.c_str()));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));

    test::NoteSnapshot expected = upgraded;
    expected.feature.HORIZONTAL_CHECK = 0;
    ASSERT_EQ(expected.pages.size(), 3u);
    test::setValue(expected.pages[0].values, "ORIENTATION", "1090");
    for (test::PageSnapshot& page : expected.pages) {
        ASSERT_FALSE(page.layers.empty());
        ASSERT_EQ(page.layers.front().key, "MAINLAYER");
        for (TrailContainer& stroke : page.strokes) {
            stroke.m_renderFlag = 1;
            stroke.disableAreaList.clear();
        }
    }
    const test::NoteSnapshot landscape = test::readNoteSnapshot(path);
    EXPECT_EQ(landscape.version, "IW_FILE_VER_20260016");
    test::expectSameContent(expected, landscape);
    freeCommon(context);
}

}  // namespace
}  // namespace notecore
