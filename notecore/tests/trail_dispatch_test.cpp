// The stroke dispatcher of the editing context, one stroke kind at a time, and a replay of
// erasers over a page's titles and links.

#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "editing_strokes.h"
#include "log_capture/log_capture.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "page_edit_notes.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::lineStroke;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Each test starts from a one-page note file with two titles and two links, and from a context
// whose strokes 1 to 4 mark those four records in the same order. A test passes one new stroke to
// processTrail and then checks three things together: the stroke as stored at the end of
// common.trails, the statuses of the strokes before it, and the record keys left in the file's
// footer. File and stroke list have to start out in agreement, because an eraser is expected to
// change both.
class TrailDispatch : public testing::Test {
protected:
    void SetUp() override {
        // Geometry is set through free functions and outlives the fixture object, which is why
        // TearDown resets it for the tests that follow.
        setGeometryForMachineType(3);
        common.setScreenRect(1000);
        iw::test::EditingNotePlan plan;
        plan.pages.resize(1);
        plan.pages[0].titles = {{100, 200, 300, 40}, {100, 400, 300, 40}};
        plan.pages[0].links = {{500, 1000, 200, 50}, {500, 1200, 200, 50}};
        iw::test::buildEditingNote(plan).file.writeFile(path);
        // The rectangles repeat those of the plan above, and the second argument is the stroke's
        // number in the page. Titles are therefore strokes 1 and 2 and links 3 and 4, at indexes 0
        // to 3; the expectations below rely on both numberings.
        common.trails.push_back(test::trailOf(iw::test::titleMarkingStroke({100, 200, 300, 40}, 1, {})));
        common.trails.push_back(test::trailOf(iw::test::titleMarkingStroke({100, 400, 300, 40}, 2, {})));
        common.trails.push_back(test::trailOf(iw::test::linkMarkingStroke({500, 1000, 200, 50}, 3, {})));
        common.trails.push_back(test::trailOf(iw::test::linkMarkingStroke({500, 1200, 200, 50}, 4, {})));
    }
    void TearDown() override { resetGeometry(); }

    // Builds the default test stroke and lets the caller alter it. The line runs at y 1500, below
    // the lowest record, whose link ends at 1200 + 50 = 1250, so an eraser made from it touches no
    // title or link unless change replaces its points.
    static TrailContainer stroke(const std::function<void(TrailContainer&)>& change) {
        TrailContainer trail = test::trailOf(lineStroke({{50, 1500}, {300, 1500}}, 0));
        change(trail);
        return trail;
    }

    // Members are initialised in declaration order, and path calls folder.file, so folder has to
    // stay above path.
    iw::test::TempFolder folder;
    std::string path = folder.file("a.note");
    IwCommon common;
};

// Runs the same harmless line through the dispatcher under different pen types, colours and
// markers. The rows also fix which sign wins when a stroke carries several, for example colour 255
// over pen type 4, or the five-star name over pen type 9.
TEST_F(TrailDispatch, EachKindIsNumberedAndAppendedItsOwnWay) {
    struct Row {
        std::string name;
        std::string layerName;
        std::function<void(TrailContainer&)> change;
        std::function<void(const TrailContainer&)> expect;
        std::string logLine;
        // Can be compared with the context's counter directly, as the loop sets eraseCount to 0
        // before each row.
        int eraseCountAdded;
    };
    // Several rows set a field to a value the dispatcher must overwrite, such as status 3 or
    // control number 9, so that a skipped reset shows up. The clear-screen row keeps the colour
    // and both -3 markers but has pen type 2, and is expected to end as a line eraser with preNum
    // -1.
    const std::vector<Row> rows = {
        {"negative thickness", "MAINLAYER", [](TrailContainer& t) { t.m_thickness = -6; },
         [](const TrailContainer& t) { EXPECT_EQ(t.m_thickness, 6); }, "this is normal trail", 0},
        {"area erase on LAYER1", "LAYER1",
         [](TrailContainer& t) { t.penType = 3, t.layer = 1, t.m_controlNums = {9}; },
         [](const TrailContainer& t) {
             EXPECT_EQ(t.penColor, 255);
             EXPECT_EQ(t.preNum, -2);
             EXPECT_TRUE(t.m_controlNums.empty());
         },
         "selected trail num:0 Total trail:5", 0},
        {"pen type 4 in eraser colour", "MAINLAYER", [](TrailContainer& t) { t.penType = 4, t.penColor = 255; },
         [](const TrailContainer& t) { EXPECT_EQ(t.preNum, -1); }, "this trail is ERASE_LINE_COLOR_VALUE trail", 1},
        {"five star", "MAINLAYER",
         [](TrailContainer& t) { t.penType = 9, t.m_recogResult.predictName = "fiveStarsSignal", t.m_trailStatus = 3; },
         [](const TrailContainer& t) {
             EXPECT_EQ(t.m_thickness, 100);
             EXPECT_EQ(t.m_trailStatus, 0);
         },
         "this is five star", 0},
        {"five-star name on LAYER2", "LAYER2",
         [](TrailContainer& t) { t.layer = 2, t.m_recogResult.predictName = "fiveStarsSignal"; },
         [](const TrailContainer& t) { EXPECT_EQ(t.m_recogResult.predictName, "others"); }, "this is normal trail", 0},
        {"clear-screen markers with pen type 2", "MAINLAYER",
         [](TrailContainer& t) { t.penColor = 255, t.trailNum = -3, t.preNum = -3, t.penType = 2; },
         [](const TrailContainer& t) { EXPECT_EQ(t.preNum, -1); }, "this trail is ERASE_LINE_COLOR_VALUE trail", 1},
        {"region selection", "MAINLAYER", [](TrailContainer& t) { t.penType = 4, t.trailNum = 7; },
         [](const TrailContainer& t) {
             EXPECT_EQ(t.trailNum, 0);
             EXPECT_EQ(t.preNum, -5);
         },
         "this is region selection trail", 0},
        {"eraser selection", "MAINLAYER", [](TrailContainer& t) { t.penType = 9, t.m_controlNums = {2}; },
         [](const TrailContainer& t) {
             EXPECT_EQ(t.preNum, -4);
             EXPECT_TRUE(t.m_controlNums.empty());
         },
         "trail ERASER select:0 total:5", 1},
    };
    // File bytes and stroke list are saved as a pair and restored for each row; otherwise the
    // strokes of earlier rows would pile up and the new one would no longer be number 5.
    const std::string before = iw::test::readFileBytes(path);
    const TrailList loaded = common.trails;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        iw::test::writeFileBytes(path, before);
        common.trails = loaded;
        common.eraseCount = 0;
        LogCapture log;
        EXPECT_TRUE(common.processTrail(stroke(row.change), row.layerName, path, 1));
        // Has to be an ASSERT, since the checks after it read the last stroke.
        ASSERT_EQ(common.trails.size(), 5u);
        // The loaded strokes are numbered 1 to 4, so the next number is 5.
        EXPECT_EQ(common.trails.back().m_trailNumInPage, 5);
        row.expect(common.trails.back());
        EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(row.logLine));
        EXPECT_EQ(common.eraseCount, row.eraseCountAdded);
        // Six keys are FILE_FEATURE, PAGE1, two titles and two links.
        EXPECT_EQ(test::footerKeys(path).size(), 6u) << "no record touched";
    }
}

TEST_F(TrailDispatch, TheFirstStrokeOfAnEmptyContextIsNumberOne) {
    common.trails.clear();
    EXPECT_TRUE(common.processTrail(stroke([](TrailContainer&) {}), "MAINLAYER", path, 1));
    EXPECT_EQ(common.trails.at(0).m_trailNumInPage, 1);
}

// A clear-screen is told by colour 255 with trailNum and preNum both -3. Its control numbers list
// the strokes whose records go; with an empty list the old strokes are still marked erased while
// the footer keeps its keys.
TEST_F(TrailDispatch, AClearScreenListingNoRecordRewritesTheFooterTwiceAndRemovesNothing) {
    const auto keys = test::footerKeys(path);
    const auto size = iw::test::readFileBytes(path).size();
    EXPECT_TRUE(common.processTrail(
        stroke([](TrailContainer& t) { t.penColor = 255, t.trailNum = -3, t.preNum = -3, t.m_controlNums = {}; }),
        "MAINLAYER", path, 1));
    // Status -99 marks a stroke as erased but leaves it in the list, so the indexes 0 to 3 stay
    // valid.
    for (std::size_t index = 0; index < 4; ++index) EXPECT_EQ(common.trails[index].m_trailStatus, -99);
    EXPECT_EQ(common.trails.back().m_trailStatus, 0);
    EXPECT_EQ(test::footerKeys(path), keys);
    // The keys are unchanged yet the file is longer, which shows that it was written to and not
    // left alone.
    EXPECT_GT(iw::test::readFileBytes(path).size(), size);
    EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
}

TEST_F(TrailDispatch, AClearScreenDropsTheRecordsOfTheStrokesItLists) {
    EXPECT_TRUE(common.processTrail(
        stroke([](TrailContainer& t) { t.penColor = 255, t.trailNum = -3, t.preNum = -3, t.m_controlNums = {2, 3}; }),
        "MAINLAYER", path, 1));
    // Strokes 2 and 3 are the title at y 400 and the link at y 1000, so the title at 200 and the
    // link at 1200 remain. The key helpers take page, top, left, height, width, whereas the plan's
    // rectangles are left, top, width, height.
    EXPECT_EQ(test::footerKeys(path),
              test::sortedKeys({"FILE_FEATURE", "PAGE1", iw::test::titleKey(1, 200, 100, 40, 300),
                                iw::test::linkOutKey(1, 1200, 500, 50, 200)}));
}

TEST_F(TrailDispatch, ErasersDropTheRecordsTheyTouch) {
    // Starting at 5 instead of 0 shows that the erasers add to the count already there. With
    // dirtyFlag set, the footer is also expected to gain a DIRTY key, which the clear-screen test
    // above does not have.
    common.dirtyFlag = 1;
    common.dirtyPages = 5;
    LogCapture log;
    // An area erase enclosing the first title.
    EXPECT_TRUE(common.processTrail(stroke([](TrailContainer& t) {
                                        // The assignment replaces the whole stroke, so the pen
                                        // type has to be set after it. The outline spans x 80 to
                                        // 450 and y 180 to 260, around the title at x 100 to 400
                                        // and y 200 to 240.
                                        t = test::trailOf(lineStroke({{80, 180}, {450, 180}, {450, 260}, {80, 260}}, 0));
                                        t.penType = 3;
                                    }),
                                    "MAINLAYER", path, 1));
    // The dispatcher itself fills in the control numbers: the eraser records the number of the
    // stroke it hit, here 1, which sits at index 0.
    EXPECT_THAT(common.trails.back().m_controlNums, ElementsAre(1));
    EXPECT_EQ(common.trails[0].m_trailStatus, -99);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(HasSubstr("TITLE ERASA AREA.")));
    // A line eraser across the first link.
    EXPECT_TRUE(common.processTrail(stroke([](TrailContainer& t) {
                                        // The line at y 1020 passes through the link at x 500 to
                                        // 700 and y 1000 to 1050.
                                        t = test::trailOf(lineStroke({{450, 1020}, {800, 1020}}, 0));
                                        t.penColor = 255;
                                    }),
                                    "MAINLAYER", path, 1));
    EXPECT_THAT(common.trails.back().m_controlNums, ElementsAre(3));
    EXPECT_EQ(common.trails[2].m_trailStatus, -99);
    EXPECT_EQ(common.eraseCount, 2);
    // Two erasers, one removal each: 5 + 2 = 7.
    EXPECT_EQ(common.dirtyPages, 7);
    EXPECT_EQ(test::footerKeys(path),
              test::sortedKeys({"DIRTY", "FILE_FEATURE", "PAGE1", iw::test::titleKey(1, 400, 100, 40, 300),
                                iw::test::linkOutKey(1, 1200, 500, 50, 200)}));
    EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
}

// Makes each write of an erase fail in turn and checks that file and stroke list still agree
// afterwards, whichever write it was.
TEST_F(TrailDispatch, AFailedRemovalLeavesTheMatchedStrokesLive) {
    const std::string before = iw::test::readFileBytes(path);
    const TrailList loaded = common.trails;
    const TrailContainer eraser = stroke([](TrailContainer& t) {
        t = test::trailOf(lineStroke({{50, 210}, {800, 1020}}, 0));
        t.penColor = 255;
    });
    // The counting run carries out the erase for real, so the loop must restore the file and the
    // list before its first pass too.
    const int points = test::countWritePoints([&] { common.processTrail(eraser, "MAINLAYER", path, 1); });
    ASSERT_GE(points, 5);  // two removals: their blocks, footers and tails
    for (int failing = 1; failing <= points; ++failing) {
        SCOPED_TRACE(failing);
        iw::test::writeFileBytes(path, before);
        common.trails = loaded;
        test::withWritePointFailing(failing, [&] { common.processTrail(eraser, "MAINLAYER", path, 1); });
        EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
        // A stroke is erased exactly when its record left the file.
        const auto keys = test::footerKeys(path);
        const bool titleGone = !std::count(keys.begin(), keys.end(), iw::test::titleKey(1, 200, 100, 40, 300));
        const bool linkGone = !std::count(keys.begin(), keys.end(), iw::test::linkOutKey(1, 1000, 500, 50, 200));
        // Stroke 1 belongs to the title and stroke 3 to the link, so each status is compared with
        // its own key. Marking a stroke before its record is really gone would break this.
        EXPECT_EQ(common.trails[0].m_trailStatus, titleGone ? -99 : 0);
        EXPECT_EQ(common.trails[2].m_trailStatus, linkGone ? -99 : 0);
        EXPECT_FALSE(titleGone && linkGone) << "one of the two removals failed";
    }
}

}  // namespace
}  // namespace notecore
