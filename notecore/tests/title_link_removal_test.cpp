// Title and link records of a page read by position and dropped from the footer, and the
// placement test of marking rectangles.

#include "IwProcess/IwDataProcess/iw_data_operation_trail.h"
#include "IwProcess/IwDataProcess/page_annotation_rects.h"
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_removal.h"
#include "IwProcess/iw_lasso_subfunction.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "editing_strokes.h"
#include "page_edit_notes.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace notecore {
namespace {

using iw::test::EditingNotePlan;
using iw::test::LogCapture;
using iw::test::readFileBytes;
using testing::Contains;
using testing::ElementsAre;

// Page 1: three titles and two links; page 2: one title.
EditingNotePlan threeTitlePlan() {
    // Rectangles are written as x, y, width, height. The three titles share x and size and differ
    // in y alone, so the position of a title follows from its top edge.
    EditingNotePlan plan;
    // The same number as the fixture's dirtyPages, so file and memory start in step.
    plan.dirty = 3;
    plan.pages.resize(2);
    plan.pages[0].titles = {{100, 200, 300, 40}, {100, 400, 300, 40}, {100, 600, 300, 40}};
    plan.pages[0].links = {{500, 1000, 200, 50}, {500, 1200, 200, 50}};
    plan.pages[1].titles = {{100, 200, 300, 40}};
    return plan;
}

// Each test gets its own note file in a temporary folder. The removals work on that file by path,
// while the two dirty members stand for the caller's state in memory that a removal updates as
// well.
class TitleLinkRemoval : public testing::Test {
protected:
    void SetUp() override {
        // The geometry is global state, which is why TearDown resets it for whichever test runs
        // next.
        setGeometryForMachineType(3);
        note = iw::test::buildEditingNote(threeTitlePlan());
        note.file.writeFile(path);
    }
    void TearDown() override { resetGeometry(); }

    // Position lists are text and count from 1. Both dirty members are handed over so that the
    // call can change them: a successful removal leaves dirtyPages one higher.
    std::int32_t eraseTitles(const std::string& positions) {
        return eraseTitlesByPage({dirtyFlag, dirtyPages}, path, 1, positions);
    }
    std::int32_t footerOffset(const std::string& key) { return test::footerValue(path, key); }

    // Must stay above path, whose initializer calls folder.file; members are constructed in the
    // order of their declaration.
    iw::test::TempFolder folder;
    std::string path = folder.file("a.note");
    iw::test::EditingNote note;
    std::uint8_t dirtyFlag = 1;
    // A removal that succeeds turns this 3 into 4 and writes the same 4 under DIRTY in the footer.
    // Tests that call a removal repeatedly set it back to 3 first.
    std::int32_t dirtyPages = 3;
};

// Reads the keys from the file again on every call, so the result shows what is on disk and not
// what the fixture's note object holds.
std::vector<std::string> pageOneTitleKeys(const std::string& path) {
    std::vector<std::string> keys;
    for (const std::string& key : test::footerKeys(path))
        if (key.starts_with("TITLE_0001")) keys.push_back(key);
    return keys;
}

TEST_F(TitleLinkRemoval, ReadersListRectanglesInFooterOrder) {
    EXPECT_THAT(fetchPageTitleRects(path, 1), ElementsAre("100,200,300,40", "100,400,300,40", "100,600,300,40"));
    EXPECT_THAT(fetchPageLinkRects(path, 1, 0), ElementsAre("500,1000,200,50", "500,1200,200,50"));
    // The plan's links are all found under the last argument 0, so asking for 1 gives an empty
    // list.
    EXPECT_TRUE(fetchPageLinkRects(path, 1, 1).empty());
    // A file that does not exist gives an empty list, the same answer as a page without titles.
    EXPECT_TRUE(fetchPageTitleRects(folder.file("missing.note"), 1).empty());
}

TEST_F(TitleLinkRemoval, PositionListsDropOnlyTheListedEntries) {
    const auto all = pageOneTitleKeys(path);
    ASSERT_EQ(all.size(), 3u);
    struct Row {
        std::string positions;
        std::vector<std::string> kept;
    };
    // Position 2 is the middle title, so keys 0 and 2 stay. An empty list, 0, a negative number, a
    // word and a number past the end match no entry and keep all three. "2,2" drops the second
    // title once and does not go on to its neighbour.
    const std::vector<Row> rows = {{"2", {all[0], all[2]}}, {"", all}, {"0", all}, {"-1", all},
                                   {"x", all},              {"99", all}, {"2,2", {all[0], all[2]}}};
    const std::string before = readFileBytes(path);
    for (const Row& row : rows) {
        SCOPED_TRACE("positions \"" + row.positions + "\"");
        // Every row starts from the same bytes and the same count, since the previous row has
        // already changed both.
        iw::test::writeFileBytes(path, before);
        dirtyPages = 3;
        ASSERT_EQ(eraseTitles(row.positions), 0);
        EXPECT_EQ(pageOneTitleKeys(path), row.kept);
        test::expectAppendedTo(path, before);
        // This holds for the rows that drop nothing too: a call whose positions match no entry
        // still succeeds and still counts as one edit.
        EXPECT_EQ(dirtyPages, 4);
        EXPECT_EQ(footerOffset("DIRTY"), 4);
        // A kept key must still lead to a block, so its presence in the footer is not enough.
        for (std::size_t index = 0; index < row.kept.size(); ++index)
            EXPECT_GT(footerOffset(row.kept[index]), 0);
        // The key takes page, y, x, height, width, so the plan's {100, 200, 300, 40} on page 2
        // becomes (2, 200, 100, 40, 300). The offsets equal those from building the note: entries
        // that are not removed keep pointing at their old blocks.
        EXPECT_EQ(footerOffset(iw::test::titleKey(2, 200, 100, 40, 300)), note.titleBlocks[1][0]);
        EXPECT_EQ(footerOffset(iw::test::linkOutKey(1, 1000, 500, 50, 200)), note.linkBlocks[0][0]);
    }
}

TEST_F(TitleLinkRemoval, LinkPositionsCountOnlyThePagesOutgoingLinks) {
    // Position 1 means the first link, although page 1 also has three titles; titles and links are
    // numbered separately.
    ASSERT_EQ(eraseLinksByPage({dirtyFlag, dirtyPages}, path, 1, "1", 0), 0);
    EXPECT_THAT(fetchPageLinkRects(path, 1, 0), ElementsAre("500,1200,200,50"));
    EXPECT_EQ(pageOneTitleKeys(path).size(), 3u);
}

TEST_F(TitleLinkRemoval, AnUnreadableRecordKeepsItsPlace) {
    // The second title's block no longer parses.
    note.file.patchBytes(note.titleBlocks[0][1] + 4, "xxxx");
    note.file.writeFile(path);
    LogCapture log;
    // The broken record yields an empty string instead of being skipped. Without that placeholder
    // the third title would move to position 2, and a removal by position would hit the wrong
    // record.
    EXPECT_THAT(fetchPageTitleRects(path, 1), ElementsAre("100,200,300,40", "", "100,600,300,40"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("loadPageTitleFeature error. iNum:2"));

    // An eraser over the third title removes the third record, not another.
    IwCommon common;
    common.trails.push_back(test::trailOf(iw::test::lineStroke({{10, 10}, {20, 20}}, 1)));
    common.trails.push_back(test::trailOf(iw::test::titleMarkingStroke({100, 600, 300, 40}, 7, {})));
    // The line runs at y 620 from x 50 to 500 and so crosses the third title, which covers x 100
    // to 400 and y 600 to 640. The other two end at y 240 and 440 and are not touched.
    TrailContainer eraser = test::trailOf(iw::test::lineStroke({{50, 620}, {500, 620}}, 8));
    eraser.penColor = 255;
    const TitleLinkHits hits = eraseTitlesByEraserTrail(common, path, 1, eraser);
    // The pair holds the record's position on the page, 3 with the unreadable one counted, and the
    // number 7 given to the title stroke above.
    EXPECT_THAT(hits, ElementsAre(std::pair{3, 7}));
    // The title's stroke in memory is marked as removed along with its record; it stays in the
    // list at index 1.
    EXPECT_EQ(common.trails[1].m_trailStatus, -1);
    // The unreadable second title keeps its footer key: failing to parse is no reason to drop it.
    EXPECT_EQ(pageOneTitleKeys(path), (std::vector<std::string>{iw::test::titleKey(1, 200, 100, 40, 300),
                                                                 iw::test::titleKey(1, 400, 100, 40, 300)}));
}

TEST_F(TitleLinkRemoval, AFailureAtAnyWritePointLeavesTheFileAsItWas) {
    const std::string before = readFileBytes(path);
    const std::vector<std::function<std::int32_t()>> removals = {
        [&] { return eraseTitles("2"); },
        [&] { return eraseLinksByPage({dirtyFlag, dirtyPages}, path, 1, "1", 0); }};
    // Each removal is run once undisturbed to count its write points, then once for every point
    // with that one made to fail.
    for (std::size_t removal = 0; removal < removals.size(); ++removal) {
        iw::test::writeFileBytes(path, before);
        const int points = test::countWritePoints([&] { ASSERT_EQ(removals[removal](), 0); });
        // Guards the loop below, which would pass without testing anything if no write points were
        // counted.
        ASSERT_GE(points, 3);
        for (int failing = 1; failing <= points; ++failing) {
            SCOPED_TRACE("removal " + std::to_string(removal) + " write point " + std::to_string(failing));
            // Restoring the bytes also undoes the successful counting run, which has already
            // removed the entry.
            iw::test::writeFileBytes(path, before);
            dirtyPages = 3;
            test::withWritePointFailing(failing, [&] { EXPECT_NE(removals[removal](), 0); });
            // Byte equality is stricter than a readable file: nothing of the attempted edit may
            // remain, not even unused bytes at the end.
            EXPECT_EQ(readFileBytes(path), before);
            EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
            // The count in memory may rise only after the file has been written completely;
            // otherwise it would run ahead of the DIRTY value on disk.
            EXPECT_EQ(dirtyPages, 3);
        }
    }
}

TEST(RectInScreen, WhollyInsideThePresetOfTheRotation) {
    setGeometryForMachineType(3);
    LogCapture log;
    EXPECT_TRUE(checkIfRectContainedInScreenByRotationtype({0, 0, 0, 0}, 1000));
    // A rectangle that fills the 1404 x 1872 screen exactly is inside, so the right and bottom
    // limits are inclusive.
    EXPECT_TRUE(checkIfRectContainedInScreenByRotationtype({0, 0, 1404, 1872}, 1000));
    // The right edge is 1400 + 10 = 1410, beyond 1404. The same rectangle fits at 1090, where the
    // screen is wider, and at 2000 even a right edge of 2410 fits.
    EXPECT_FALSE(checkIfRectContainedInScreenByRotationtype({1400, 10, 10, 10}, 1000));
    EXPECT_TRUE(checkIfRectContainedInScreenByRotationtype({1400, 10, 10, 10}, 1090));
    EXPECT_TRUE(checkIfRectContainedInScreenByRotationtype({2400, 10, 10, 10}, 2000));
    EXPECT_FALSE(checkIfRectContainedInScreenByRotationtype({-1, 10, 10, 10}, 1000));
    // A rectangle outside the screen is an ordinary answer and logs nothing. The error below is
    // kept for a rotation without a preset, which also returns false.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), testing::IsEmpty());
    EXPECT_FALSE(checkIfRectContainedInScreenByRotationtype({0, 0, 0, 0}, 1045));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("unknow ROTATION_TYPE"));
    // There is no fixture here to undo the geometry set at the top.
    resetGeometry();
}

TEST(WriteRect, WidthHeightAndOrigin) {
    std::ostringstream text;
    // The text puts the size before the origin although Rect starts with x and y. The stream is
    // returned, which lets the semicolon be chained on.
    writeRect(text, {1, -2, 30, 40}) << ";";
    EXPECT_EQ(text.str(), "[30 x 40 from (1, -2)];");
}

}  // namespace
}  // namespace notecore
