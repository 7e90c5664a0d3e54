// The stroke as the library holds it: defaults, value semantics, clean, the point mapping, the
// five-star head, the time stamp and the dumps.

#include "IwProcess/iwgenericsfunction/time_stamp.h"
#include "fake_note_clock.h"
#include "local_time_zone.h"
#include "log/debug_dump.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"
#include "stroke_samples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(TrailContainer, NewStrokeDefaults) {
    const TrailContainer t;
    // All values are widened to 64 bits so that fields of different types fit in one table, and
    // the name tells which one failed.
    const struct {
        const char* field;
        std::int64_t actual;
        std::int64_t expected;
    } values[] = {
        {"m_emrPointAxis", t.m_emrPointAxis, 1},   {"m_drawVersion", t.m_drawVersion, 1},
        {"m_reservedIndex", t.m_reservedIndex, -1}, {"emrDigitizerType", t.emrDigitizerType, -1},
        {"preNum", t.preNum, 5000},                 {"fontWidth", t.fontWidth, 32},
        {"fontHeight", t.fontHeight, 32},           {"m_pageWidth", t.m_pageWidth, 1404},
        {"m_pageHeight", t.m_pageHeight, 1872},     {"m_renderFlag", t.m_renderFlag, 1},
        {"penColor", t.penColor, 0},                {"layer", t.layer, 0},
        {"maxX", t.maxX, 0},                        {"maxY", t.maxY, 0},
        {"points capacity", static_cast<std::int64_t>(t.m_points.capacity()), 5000},
        {"pressures capacity", static_cast<std::int64_t>(t.pressures.capacity()), 5000},
    };
    for (const auto& value : values) EXPECT_EQ(value.actual, value.expected) << value.field;
    EXPECT_EQ(t.m_recogResult.predictName, "others");
    // An unset kind text is the word "none", not an empty string; code that builds records of an
    // exact size has to clear it.
    EXPECT_EQ(t.m_kindInfo, "none");
    EXPECT_EQ(t.m_kindBitmap, "none");
    EXPECT_EQ(t.m_reservedRatio, 1.0);
    EXPECT_EQ(t.m_beforeShiftRect, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(t.m_afterShiftRect, (Rect{0, 0, 1, 1}));
}

TEST(TrailContainer, CopiesAreDeepAndMovesEmptyTheSource) {
    const TrailContainer original = test::trailOf(test::fullStrokeFields());
    TrailContainer copy = original;
    // The changes reach into the points, a nested contour and both texts, so a copy that shared
    // any of them would alter the original.
    copy.m_points[0].x = -1;
    copy.PointContour[1][0].x = 9;
    copy.m_kindInfo = "changed";
    copy.m_kindBitmap.clear();
    // Compared with a newly built stroke, because comparing the original with itself could not
    // show a change.
    EXPECT_EQ(original, test::trailOf(test::fullStrokeFields()));
    EXPECT_EQ(copy.m_points.capacity(), copy.m_points.size()) << "a copy keeps only what it needs";

    TrailContainer source = original;
    const TrailContainer moved = std::move(source);
    EXPECT_EQ(moved, original);
    EXPECT_TRUE(source.m_points.empty());
    EXPECT_TRUE(source.PointContour.empty());
    // The language leaves the content of a moved-from string open; this stroke promises an empty
    // one, not even "none".
    EXPECT_TRUE(source.m_kindInfo.empty());
    EXPECT_TRUE(source.m_reservedData.empty());
    // Plain numbers are copied by the move, so the source still has its pen and type.
    EXPECT_EQ(source.penType, original.penType);
    EXPECT_EQ(source.m_trailType, original.m_trailType);
}

TEST(TrailContainer, CleanKeepsPenKindAndName) {
    TrailContainer t = test::trailOf(test::fullStrokeFields());
    // The value normally sets how much room is reserved. Taken as it stands, it would ask for more
    // than two billion points.
    t.preNum = 0x7FFFFFFF;  // as read from a damaged record
    t.clean();
    EXPECT_TRUE(t.m_points.empty());
    EXPECT_TRUE(t.PointContour.empty());
    EXPECT_TRUE(t.m_controlNums.empty());
    EXPECT_EQ(t.m_points.capacity(), 5000u) << "preNum is clamped";
    // Pen, type and recognised name survive the clean, while the two kind texts go back to "none"
    // instead of becoming empty.
    EXPECT_EQ(t.penType, 11);
    EXPECT_EQ(t.m_trailType, 24000001);
    EXPECT_EQ(t.m_recogResult.predictName, std::string(51, 'p'));
    EXPECT_EQ(t.m_kindInfo, "none");
    EXPECT_EQ(t.m_kindBitmap, "none");
    EXPECT_EQ(t.flagSpecial, 0);
    EXPECT_EQ(t.m_reservedNums.size(), 3u) << "not among the cleaned sequences";
}

TEST(RecogResultData, SetRectThenGetRect) {
    RecogResultData recog;
    recog.keyPointX = 7;
    recog.keyPointY = 8;
    recog.setRect({10, 20, 30, 40});
    EXPECT_EQ(recog.getRect(), (Rect{10, 20, 30, 40}));
    // The right edge is stored, not the width: 10 + 30 = 40. getRect subtracts again to return the
    // width 30.
    EXPECT_EQ(recog.downRightPointX, 40);
    // setRect leaves the key point alone; clear resets it together with the rectangle.
    EXPECT_EQ(recog.keyPointX, 7);
    EXPECT_EQ(recog.keyPointY, 8);
    recog.clear();
    EXPECT_EQ(recog, RecogResultData{});
}

// The axis decides which corner the pen's origin lies in. The range 20967 x 15725 equals the far
// point used in the tests, so that point maps to the very edge of the image.
TrailContainer digitizerStroke(std::int32_t axis, std::vector<IntPoint> points) {
    TrailContainer t;
    t.maxX = 20967;
    t.maxY = 15725;
    t.m_emrPointAxis = axis;
    t.m_points = std::move(points);
    return t;
}

// Flag 0 scales to the full size and flag 1 to the size less one. Axis 0 takes the far corner to
// (1404, 1872) or (1403, 1871). Axis 1 counts x down from 1403 in both cases, so flag 0 gives 1403
// - 1404 = -1 and flag 1 gives 0. Axis 2 mirrors both directions and axis 3 only y.
TEST(TrailMapping, FourAxesAndBothFlags) {
    const struct {
        std::int32_t axis;
        std::int32_t flag;
        IntPoint far;     // of (20967, 15725)
        IntPoint origin;  // of (0, 0)
    } rows[] = {
        {0, 0, {1404, 1872}, {0, 0}},   {0, 1, {1403, 1871}, {0, 0}},   {1, 0, {-1, 1872}, {1403, 0}},
        {1, 1, {0, 1871}, {1403, 0}},   {2, 0, {0, 0}, {1404, 1872}},   {2, 1, {0, 0}, {1403, 1871}},
        {3, 0, {1404, 0}, {0, 1872}},   {3, 1, {1403, 0}, {0, 1871}},
    };
    for (const auto& row : rows) {
        const TrailContainer t = digitizerStroke(row.axis, {{20967, 15725}, {0, 0}});
        std::vector<IntPoint> points;
        // The function returns false even when the mapping works, so success has to be judged by
        // the points.
        EXPECT_FALSE(mappingTrailPoints2imageSize(t, 1404, 1872, points, row.flag));
        EXPECT_THAT(points, ElementsAre(row.far, row.origin)) << "axis " << row.axis << " flag " << row.flag;
    }
}

TEST(TrailMapping, HalvesRoundAwayFromZeroAndTheFloatFormKeepsThem) {
    TrailContainer t;
    t.maxX = 4;
    t.maxY = 4;
    t.m_emrPointAxis = 0;
    // x becomes 1 * 2 / 4 = 0.5 and rounds to 1; y becomes 3 * 2 / 4 = 1.5 and rounds to 2.
    // Truncation would give (0, 1), and rounding halves to even would give (0, 2).
    t.m_points = {{1, 3}};
    std::vector<IntPoint> points;
    mappingTrailPoints2imageSize(t, 2, 2, points, 0);
    EXPECT_THAT(points, ElementsAre(IntPoint{1, 2}));
    std::vector<FloatPoint> exact;
    mappingTrailPoints2imageSize(t, 2, 2, exact, 0);
    EXPECT_THAT(exact, ElementsAre(FloatPoint{0.5f, 1.5f}));
}

TEST(TrailMapping, DropOutsideKeepsNegativePoints) {
    // A coordinate equal to the image size already counts as outside: 1404 is not a column of an
    // image 1404 wide.
    EXPECT_THAT(trailPointsToImage(digitizerStroke(0, {{20967, 15725}}), 1404, 1872, true), IsEmpty());
    EXPECT_THAT(trailPointsToImage(digitizerStroke(0, {{20967, 15725}}), 1404, 1872, false),
                ElementsAre(IntPoint{1404, 1872}));
    // Of the two points one is left, at x -1. Points are dropped for passing the right or bottom
    // limit but not for being negative, so a caller that indexes pixels must check the lower bound
    // itself.
    EXPECT_THAT(trailPointsToImage2(digitizerStroke(1, {{0, 15725}, {20967, 15725}}), 1404, 1872, true),
                ElementsAre(IntPoint{-1, 0}));
}

TEST(TrailMapping, BadInputLeavesTheOutputAndLogsOncePerRun) {
    LogCapture log;
    const std::vector<IntPoint> before{{5, 5}};
    std::vector<IntPoint> points = before;
    TrailContainer noRange = digitizerStroke(0, {{1, 1}});
    noRange.maxX = 0;
    mappingTrailPoints2imageSize(noRange, 1404, 1872, points, 0);
    // The second call with the same fault adds no message, which is why four faulty calls produce
    // three messages below. The counting belongs to the run and not to the test, so a test that
    // triggered one of these faults earlier would use up its message.
    mappingTrailPoints2imageSize(noRange, 1404, 1872, points, 0);
    mappingTrailPoints2imageSize(digitizerStroke(0, {{1, 1}}), 0, 1872, points, 0);
    EXPECT_EQ(points, before);

    // An unknown axis is noticed after the output has been resized. The old (5, 5) stays in the
    // first place and the added second entry is (0, 0), so the result has the right length but no
    // mapped points.
    mappingTrailPoints2imageSize(digitizerStroke(7, {{1, 1}, {2, 2}}), 1404, 1872, points, 0);
    EXPECT_THAT(points, ElementsAre(IntPoint{5, 5}, IntPoint{0, 0})) << "resized, nothing mapped";
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                ElementsAre("error ,   trailContainer.maxX==0 || trailContainer.maxY==0",
                            "cimage==NULL || cimage->p==NULL", "bad coordinateOrigin"));

    std::vector<FloatPoint> exact;
    mappingTrailPoints2imageSize(noRange, 1404, 1872, exact, 0);
    // Three messages from the integer form and one from the float form, although noRange has
    // already been reported once.
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 4u) << "the float form counts on its own";
}

TEST(FiveStarHead, TakesFivePointsAndRefusesFour) {
    LogCapture log;
    TrailContainer star;
    star.m_points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    FiveStarMark mark;
    EXPECT_TRUE(copyTrailHeadPoints(mark, star, 77));
    // The five points are laid out flat as x, y, x, y, so they fill the ten numbers exactly.
    EXPECT_EQ(mark.headPoints, (std::array<std::int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(mark.value, 77);

    star.m_points.pop_back();
    FiveStarMark partial;
    EXPECT_FALSE(copyTrailHeadPoints(partial, star, 5));
    // The value is stored even when the points are refused, so the return value is what tells
    // whether headPoints were filled.
    EXPECT_EQ(partial.value, 5);
    EXPECT_EQ(partial.headPoints, (std::array<std::int32_t, 10>{}));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("trailcontainer m_points num error"));
}

TEST(TrailContainer, CurrentTimeStampHasMicroseconds) {
    // Set before the wall time is built on the next line, since both that time and the stamp are
    // local.
    const test::LocalTimeZone zone("Asia/Shanghai");
    const test::FakeNoteClock clock(test::localWallTime(2026, 3, 15, 9, 30, 7, 42117));
    // Fourteen digits of date and time are followed by six for the microseconds. 42117 is padded
    // to 042117; without the zero the stamp would be shorter and would not sort by time.
    EXPECT_EQ(currentTimeStamp(), "20260315093007042117");
}

TEST(TrailContainer, SetTrailsPageSizeOnEveryStroke) {
    TrailList trails(2);
    // All three values differ from a new stroke's 1404, 1872 and 1, so a stroke that was passed
    // over would be noticed.
    setTrailsPageSize(trails, 1920, 2560, 0, true);
    for (const TrailContainer& t : trails) {
        EXPECT_EQ(t.m_pageWidth, 1920);
        EXPECT_EQ(t.m_pageHeight, 2560);
        EXPECT_EQ(t.m_renderFlag, 0);
    }
}

TEST(TrailDumps, ShowValuePrintsOnlyEntriesThatExist) {
    LogCapture log;
    TrailContainer t;
    t.penType = 1;
    t.m_points = {{1, 2}, {3, 4}};
    // One pressure for two points: the second line has to leave out the pressure instead of
    // reading past the end of the list.
    t.pressures = {9};
    t.showValue();
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre(" penType is 1 penColor is 0 m_thickness is 0", " recMod  is 0 fontHeight is  32",
                            "pk:  (x,y) (1,2) pressure is 9", "pk:  (x,y) (3,4)"));
}

TEST(TrailDumps, ContourPointsThenTheRectangle) {
    LogCapture log;
    TrailContainer t;
    // Two contours of one point each. The dump lists their points one after another with no mark
    // between contours.
    t.PointContour = {{{1.5f, 2.0f}}, {{3.0f, -4.0f}}};
    t.m_recogResult.setRect({10, 20, 30, 40});
    t.showTrailContourPoints();
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre("[1.5, 2]", "[3, -4]", "trail rect is [30 x 40 from (10, 20)]"));
}

TEST(TrailDumps, LogTrailsWritesALinkStrokeWhileTheDumpIsOn) {
    LogCapture log;
    TrailContainer link;
    link.m_trailType = 20000000;
    link.m_points = {{1, 2}, {3, 4}};
    link.m_controlNums = {3, 17};
    link.PointContour = {{{0.5f, 1.0f}}};
    // The field "none" comes out empty in the linkinfo line, which therefore ends in two commas.
    link.m_kindInfo = "aGk=,none";
    logTrails({link});
    const auto lines = log.messages(google::GLOG_INFO);
    EXPECT_EQ(lines.front(), "logTrails*******************************************begin");
    EXPECT_EQ(lines.back(), "logTrails*******************************************end");
    // The control numbers and points are expected in two spellings, one from the general dump and
    // one from the part for links. The order of these lines is not checked, just that each is
    // there.
    for (const char* line : {"m_points:1,2|3,4|", "m_beforeShiftRect:[1 x 1 from (0, 0)]", "m_controlNums:3|17|",
                             "linkinfo:hi,,", "pointsinfo:1,2,|3,4,|", "contoursinfo:0.500000,1.000000,|",
                             "controlNums:3,17"}) {
        EXPECT_THAT(lines, Contains(line));
    }

    // Drops the lines of the first call, so that the final check sees the second call alone.
    log.clear();
    setDebugDumpEnabled(false);
    logTrails({link});
    // The switch is global, so it is turned on again for tests that run later in the same process.
    setDebugDumpEnabled(true);
    EXPECT_THAT(log.messages(google::GLOG_INFO), IsEmpty());
}

}  // namespace
}  // namespace notecore
