// Stroke kinds, colour rewrites and the stroke list clean-ups, over small lists.

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwgenericsfunction/list_text_ops.h"
#include "IwProcess/iwgenericsfunction/rect_ops.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "IwProcess/iwgenericsfunction/trail_list_cleanup.h"
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"
#include "fake_note_clock.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <list>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Numbers = std::vector<std::int32_t>;

// Tests the values on and just outside the edges of each type range, both ends included: titles
// 1000000 to 1255255, text boxes 5000000 to 5002000, links 20000000 to 26000000. The 24 and 25
// kinds lie inside the link range, so a row may be true in two columns.
TEST(TrailKinds, RangeBoundaries) {
    const struct {
        std::int32_t type;
        bool title, textBox, link, link24, link25;
    } rows[] = {
        {0, false, false, false, false, false},          {-1, false, false, false, false, false},
        {999999, false, false, false, false, false},     {1000000, true, false, false, false, false},
        {1255255, true, false, false, false, false},     {1255256, false, false, false, false, false},
        {5000000, false, true, false, false, false},     {5002000, false, true, false, false, false},
        {5002001, false, false, false, false, false},    {19999999, false, false, false, false, false},
        {20000000, false, false, true, false, false},    {24000003, false, false, true, true, false},
        {24000004, false, false, true, false, false},    {25000000, false, false, true, false, true},
        {25000004, false, false, true, false, false},    {26000000, false, false, true, false, false},
        {26000001, false, false, false, false, false},
    };
    for (const auto& row : rows) {
        TrailContainer trail;
        trail.m_trailType = row.type;
        // Free functions and members answer the same question and are checked against one column,
        // so a change to one range has to be made in both.
        EXPECT_EQ(isTitleTrailType(row.type), row.title) << row.type;
        EXPECT_EQ(trail.isTitleTrail(), row.title) << row.type;
        EXPECT_EQ(isTrailType5M(trail), row.textBox) << row.type;
        EXPECT_EQ(isLinkTrailType(row.type), row.link) << row.type;
        EXPECT_EQ(trail.isLinkTrail(), row.link) << row.type;
        EXPECT_EQ(isLinkTrailType24(row.type), row.link24) << row.type;
        EXPECT_EQ(isLinkSubKind24(trail), row.link24) << row.type;
        EXPECT_EQ(trail.isLinkTrailType25(), row.link25) << row.type;
    }
}

// Runs the three colour rewrites in the order a new stroke needs. Pen 11 with 48 becomes 49 and
// then 158. With the version rewrite first, 48 would turn into 157, which the marker step leaves
// alone, as the row for pen 11 with 157 shows, and the marker shade would be lost.
TEST(TrailColours, NewStrokeRewritesInOrder) {
    const struct {
        // afterMarker is the colour after the first two steps, afterVersion the one after all
        // three. In the last row 255 becomes 254, and the version step leaves that alone.
        std::int32_t penType, colour, afterMarker, afterVersion;
    } rows[] = {
        {1, 48, 48, 157}, {11, 48, 49, 158}, {5, 0, 1, 1},     {5, 80, 81, 202}, {1, 80, 80, 201},
        {11, 1, 1, 1},    {1, 0, 0, 0},      {11, 157, 157, 157}, {3, 255, 254, 254},
    };
    for (const auto& row : rows) {
        TrailContainer trail;
        trail.penType = row.penType;
        trail.penColor = row.colour;
        trail.whiteToNearWhite();
        trail.toMarkerColor();
        EXPECT_EQ(trail.penColor, row.afterMarker) << row.penType << "/" << row.colour;
        trail.convertColorForVersion();
        EXPECT_EQ(trail.penColor, row.afterVersion) << row.penType << "/" << row.colour;
    }
}

TEST(TrailColours, VersionRewriteGoesToTheDebugDump) {
    LogCapture log;
    TrailContainer trail;
    trail.penColor = 49;
    trail.convertColorForVersion();
    ASSERT_EQ(log.messages(google::GLOG_INFO).size(), 1u);
    EXPECT_THAT(log.messages(google::GLOG_INFO)[0], HasSubstr(") this is 49:convert to 158"));
}

// The buffer holds pairs of a colour code at an even offset and a run length at an odd one, and is
// rewritten in place. Lengths that happen to equal a colour code must survive, or the runs would
// decode to the wrong size.
TEST(TrailColours, RleCodesToGreyChangesCodeBytesOnly) {
    // The explicit length 5 includes the last code, which has no length byte after it. The codes c
    // and h become 0x9D and 0xCA, while x is not one of the rewritten codes and stays.
    std::string codes("c\x05x\x7Fh", 5);
    rleCodesToGrey(reinterpret_cast<unsigned char*>(codes.data()), 5);
    EXPECT_EQ(codes, std::string("\x9D\x05x\x7F\xCA", 5));

    std::string lengths("dcgd", 4);  // odd offsets hold run lengths
    rleCodesToGrey(reinterpret_cast<unsigned char*>(lengths.data()), 4);
    // The literal is split because a hex escape takes in all hex digits that follow it, and both c
    // and d are hex digits.
    EXPECT_EQ(lengths, std::string("\xC9" "c\x9E" "d", 4));

    std::string untouched("cg");
    // A size of zero or below must leave the bytes untouched.
    rleCodesToGrey(reinterpret_cast<unsigned char*>(untouched.data()), 0);
    rleCodesToGrey(reinterpret_cast<unsigned char*>(untouched.data()), -1);
    EXPECT_EQ(untouched, "cg");
}

// A plain stroke numbered number (also kept in trailNum, which no clean-up changes), changed
// by edit.
TrailContainer stroke(std::int32_t number, const std::function<void(TrailContainer&)>& edit = {}) {
    TrailContainer trail;
    trail.m_trailNumInPage = number;
    trail.trailNum = number;
    // The edit runs last so that it can override the numbering. The test for an empty function is
    // needed because calling one throws.
    if (edit) edit(trail);
    return trail;
}

// What the clean-ups count as an eraser line: colour 255 together with pen type 1. Colour 255 with
// another pen is not one, as the cases with pens 3 and 9 rely on.
void eraser(TrailContainer& trail) {
    trail.penColor = 255;
    trail.penType = 1;
}

// Keeps the list order, so comparing the result checks both which strokes are left and how they
// are ordered.
Numbers numbersOf(const TrailList& trails) {
    Numbers numbers;
    for (const TrailContainer& trail : trails) numbers.push_back(trail.m_trailNumInPage);
    return numbers;
}

// Which strokes are dropped depends on whether the list has an eraser line. Without one, status -4
// and preNum -3 are always dropped; with one, preNum -3 stays and -4 strokes are judged by their
// references.
TEST(DeleteTrails, Cases) {
    // Makes a stroke that refers to stroke 5 through m_reservedIndex and to the listed strokes
    // through m_reservedNums. The list is captured by value because the returned lambda outlives
    // this call.
    const auto referrer = [](Numbers listed) {
        return [listed](TrailContainer& t) {
            t.m_reservedIndex = 5;
            t.m_reservedNums = listed;
        };
    };
    const struct {
        const char* name;
        TrailList trails;
        Numbers kept;
    } cases[] = {
        {"no eraser line: selection pens, negative statuses and preNum -3 go",
         {stroke(0), stroke(1, [](auto& t) { t.penType = 3; }), stroke(2, [](auto& t) { t.penType = 4; }),
          stroke(3, [](auto& t) { t.penType = 9, t.penColor = 255; }), stroke(4, [](auto& t) { t.m_trailStatus = -1; }),
          stroke(5, [](auto& t) { t.preNum = -3; }), stroke(6), stroke(7, [](auto& t) { t.m_trailStatus = -4; })},
         {0, 6}},
        {"an eraser line nobody lists goes", {stroke(0), stroke(1, eraser), stroke(2, referrer({9}))}, {0, 2}},
        {"an eraser line a referring stroke lists stays", {stroke(0), stroke(1, eraser), stroke(2, referrer({1}))}, {0, 1, 2}},
        {"-4 rules beside an eraser line",
         {stroke(0), stroke(1, eraser), stroke(2, referrer({1})),
          stroke(3, [](auto& t) { t.m_trailStatus = -4, t.m_reservedIndex = 2; }),
          stroke(5, [](auto& t) { t.m_trailStatus = -4; }),  // number 5 is referred to
          stroke(6, [](auto& t) { t.m_trailStatus = -4; }),
          stroke(7, [](auto& t) { t.m_trailStatus = -4, t.m_reservedIndex = 0; }),
          stroke(8, [](auto& t) { t.preNum = -3; })},
         {0, 1, 2, 5, 7, 8}},
    };
    // With the fake clock the logged cost is exactly 0, so the line can be compared as text.
    const test::FakeNoteClock clock;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        TrailList trails = row.trails;
        deleteTrails(trails, true);
        EXPECT_EQ(numbersOf(trails), row.kept);
        const auto lines = log.messages(google::GLOG_INFO);
        // Guards the index lines.size() - 2 below, which would wrap around for a shorter list.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "trails size: origin:" + std::to_string(row.trails.size()) +
                                               " defrag:" + std::to_string(row.kept.size()));
        EXPECT_EQ(lines.back(), "deleteTrails cost time:0");
        // A third log line is expected exactly when the list has an eraser line. This is read from
        // the case name, so a new or renamed case must contain "no eraser" if, and only if, its
        // list has none.
        EXPECT_EQ(lines.size() == 3, std::string(row.name).find("no eraser") == std::string::npos);

        TrailList untouched = row.trails;
        // With the flag false the function must not change the list at all.
        deleteTrails(untouched, false);
        EXPECT_EQ(untouched, row.trails);
    }
}

// An eraser line with nothing before it to erase is dropped, judged by layer and by group. Later
// eraser lines stay, as stroke 8 does in the group case, where stroke 7 comes before it.
TEST(TrailListGroupFixup, Cases) {
    // Sets a stroke's layer, group and nesting, and on request makes it an eraser line.
    const auto in = [](std::int32_t layer, std::int32_t group, std::int32_t nest, bool isEraser = false) {
        return [=](TrailContainer& t) {
            t.layer = layer;
            t.m_groupNum = group;
            t.m_groupNest = nest;
            if (isEraser) eraser(t);
        };
    };
    const struct {
        const char* name;
        TrailList trails;
        Numbers kept;  // the strokes left, by their numbers, which they keep
    } cases[] = {
        {"leading eraser line of layer 0", {stroke(5, in(0, 0, 0, true)), stroke(6), stroke(7)}, {6, 7}},
        {"leading eraser lines of layers 2 and 3",
         {stroke(5, in(2, 0, 0, true)), stroke(6, in(3, 0, 0, true)), stroke(7, in(2, 0, 0)), stroke(8, in(3, 0, 0))},
         {7, 8}},
        {"a live stroke of another layer ends every layer's lead",
         {stroke(5, in(0, 0, 0)), stroke(6, in(1, 0, 0, true)), stroke(7, in(1, 0, 0))}, {5, 6, 7}},
        {"a new layer led by an eraser line of group 2",
         {stroke(5, in(0, 0, 0)), stroke(6, in(1, 2, 0, true)), stroke(7, in(1, 2, 0))}, {5, 7}},
        {"a group led by an eraser line",
         {stroke(5, in(0, 0, 0)), stroke(6, in(0, 3, 1, true)), stroke(7, in(0, 3, 1)), stroke(8, in(0, 3, 1, true))},
         {5, 7, 8}},
        {"a clean list keeps its numbers", {stroke(4), stroke(9)}, {4, 9}},
        {"a negative status is dropped, the others keep their numbers",
         {stroke(4), stroke(9, [](auto& t) { t.m_trailStatus = -1; }), stroke(12)}, {4, 12}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TrailList trails = row.trails;
        trailListGroupFixup(trails, true);
        Numbers kept;
        // trailNum identifies the stroke whatever happens to its page number, so checking both
        // shows that the right strokes are left and that they were not renumbered.
        for (const TrailContainer& trail : trails) kept.push_back(trail.trailNum);
        EXPECT_EQ(kept, row.kept);
        EXPECT_EQ(numbersOf(trails), row.kept);
        TrailList untouched = row.trails;
        trailListGroupFixup(untouched, false);
        EXPECT_EQ(untouched, row.trails);
    }
}

// The two functions pick differently from the same page. The TrailList one takes stroke 6, then 5,
// and returns 0 while 1 and 3 are still there. The linked-list one takes 1, then 3, and leaves 5,
// with pen type 3, and 6, with a negative status.
TEST(EraserLines, TakenOneByOneUntilNoneIsLeft) {
    const TrailList page{stroke(0), stroke(1, eraser), stroke(2), stroke(3, eraser), stroke(4),
                         stroke(5, [](auto& t) { t.penColor = 255, t.penType = 3; }),
                         stroke(6, [](auto& t) { eraser(t), t.m_trailStatus = -1; })};
    TrailList trails = page;
    EXPECT_EQ(takeFirstWhiteTrail(trails), 1);
    EXPECT_EQ(numbersOf(trails), (Numbers{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(takeFirstWhiteTrail(trails), 1);
    EXPECT_EQ(numbersOf(trails), (Numbers{0, 1, 2, 3, 4}));
    EXPECT_EQ(takeFirstWhiteTrail(trails), 0);

    std::list<TrailContainer> linked(page.begin(), page.end());
    EXPECT_EQ(removeFirstWhiteTrail(linked), 1);
    EXPECT_EQ(removeFirstWhiteTrail(linked), 1);
    EXPECT_EQ(removeFirstWhiteTrail(linked), 0);
    Numbers left;
    for (const TrailContainer& trail : linked) left.push_back(trail.m_trailNumInPage);
    EXPECT_EQ(left, (Numbers{0, 2, 4, 5, 6}));
}

// Both give the highest number plus one, whatever the order: 4, 9, 2 gives 10. They part on
// negative numbers, where -5 gives -4 in the first and 1 in the second, which does not go below 1.
TEST(EraserLines, NextTrailNumber) {
    EXPECT_EQ(nextTrailNumber({}), 1);
    EXPECT_EQ(nextTrailNumber({stroke(4), stroke(9), stroke(2)}), 10);
    EXPECT_EQ(nextTrailNumber({stroke(-5)}), -4);
    EXPECT_EQ(nextTrailNumberInList({}), 1);
    EXPECT_EQ(nextTrailNumberInList({stroke(-5)}), 1);
    EXPECT_EQ(nextTrailNumberInList({stroke(4), stroke(9)}), 10);
}

// A title or link stroke carries its rectangles as base64 text in the comma-separated m_kindInfo,
// the current one in the fifth field and the second one in the sixth.
TEST(TrailRectText, RectanglesOfTitleAndLinkStrokes) {
    const Base64Decoder codec;
    TrailContainer title;
    title.m_trailType = 1000000;
    // The second text is untidy on purpose. A leading blank and a plus sign are accepted, 3x reads
    // as 3, and y, having no digits, reads as 0.
    title.m_kindInfo = "a,b,c,d," + base64Encode(codec, "10,20,300,40") + "," + base64Encode(codec, " -1,+2,3x,y");
    EXPECT_EQ(trailRectFromText(title), (Rect{10, 20, 300, 40}));
    EXPECT_EQ(trailRectOriFromText(title), (Rect{-1, 2, 3, 0}));

    LogCapture log;
    EXPECT_EQ(trailRectFromText(TrailContainer{}), Rect{});
    EXPECT_THAT(log.messages(google::GLOG_WARNING), ElementsAre("neither title trail nor link trail,return (0,0,0,0)"));

    TrailContainer link;
    link.m_trailType = 20000000;
    // Three values are too few for a rectangle, and there is no sixth field, so each of the two
    // calls below returns an empty rectangle and logs one error.
    link.m_kindInfo = "a,b,c,d," + base64Encode(codec, "1,2,3");
    EXPECT_EQ(trailRectFromText(link), Rect{});
    EXPECT_EQ(trailRectOriFromText(link), Rect{});
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 2u) << "too few values, too few fields";
}

TEST(ListAndTextOps, Cases) {
    TrailContainer trail;
    trail.m_controlNums = {3, 17};
    // Each number is followed by a comma, the last one included, so code splitting this text has
    // to expect an empty tail.
    EXPECT_EQ(intVectorToText(trail), "3,17,");
    EXPECT_EQ(intVectorToText(TrailContainer{}), "");

    std::vector<std::string> texts{"a", "b", "a"};
    // The result tells whether something was removed, which is why the second call with the same
    // text returns false.
    EXPECT_TRUE(stringListRemoveAll(texts, "a"));
    EXPECT_EQ(texts, std::vector<std::string>{"b"});
    EXPECT_FALSE(stringListRemoveAll(texts, "a"));
    EXPECT_TRUE(stringListContains(texts, "b"));
    EXPECT_FALSE(stringListContains(texts, "bb"));
    EXPECT_TRUE(intVectorContains({1, 5}, 5));
    EXPECT_FALSE(intVectorContains({}, 5));

    const ItemList items{{"TITLE_0001a", "1"}, {"PAGE1", "2"}, {"TITLE_0002b", "3"}};
    ItemList titles{{"stale", "x"}};
    // The target is cleared first, as the stale entry shows. The source is const and keeps its
    // entries in spite of the function's name.
    stringListMoveByPrefix(items, titles, "TITLE_");
    EXPECT_EQ(titles, (ItemList{{"TITLE_0001a", "1"}, {"TITLE_0002b", "3"}}));

    LogCapture log;
    ItemList keys{{"TITLE_0001a", "1"}, {"T", "2"}, {"TITLE_", "3"}};
    // Replaces 4 characters from offset 6, the digits after TITLE_. A key of exactly 6 characters
    // has nothing to replace there and gets the text appended, while the shorter T is left alone
    // and logged as an error.
    replaceInAllStrings(keys, "0007", 6, 4);
    EXPECT_EQ(keys, (ItemList{{"TITLE_0007a", "1"}, {"T", "2"}, {"TITLE_0007", "3"}}));
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 1u) << "the short key is left";
}

TEST(ListAndTextOps, DrawVersionAndKeyOrder) {
    TrailList trails(2);
    // Cleared beforehand so that the 1 found at the end must come from the call.
    trails[0].m_renderFlag = 0;
    setTrailsDrawVersion(trails, 2);
    // Version 2 is not taken over and the stroke reads 1, whereas version 3 is stored as given.
    EXPECT_EQ(trails[0].m_drawVersion, 1);
    setTrailsDrawVersion(trails, 3);
    EXPECT_EQ(trails[0].m_drawVersion, 3);
    EXPECT_EQ(trails[0].m_renderFlag, 1);

    struct Keyed {
        std::int32_t key;
        int payload;
    };
    std::vector<Keyed> records{{3, 0}, {1, 1}, {2, 2}};
    // Works for any record type with a member called key; the payload plays no part in the order.
    std::sort(records.begin(), records.end(), recordLessByKey<Keyed>);
    EXPECT_EQ(records.front().key, 1);
    std::sort(records.begin(), records.end(), recordGreaterByKey<Keyed>);
    EXPECT_EQ(records.front().key, 3);
}

TEST(RectOps, Cases) {
    LogCapture log;
    // The tolerance is inclusive and applies to each of the four values: differences of 2, 2, 0
    // and 2 pass, while the 3 in the next line fails.
    EXPECT_TRUE((Rect{10, 10, 20, 20}).nearlyEquals({12, 8, 20, 22}, 2));
    EXPECT_FALSE((Rect{10, 10, 20, 20}).nearlyEquals({13, 10, 20, 20}, 2));
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 2u) << "both rectangles are logged";

    // Shared edges count as inside, so a rectangle is inside itself. Moving one by 1 puts its
    // right edge at 11 against 10.
    EXPECT_TRUE(rectInsideRect({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_FALSE(rectInsideRect({1, 0, 10, 10}, {0, 0, 10, 10}));
    // The old top becomes the left, and width and height change places. The new top is 1404 - 10 -
    // 30 - 1 = 1363, the 1 being needed because pixels count from 0.
    EXPECT_EQ(rectQuarterTurn({10, 20, 30, 40}, 1404), (Rect{20, 1363, 40, 30}));
    // Halves round away from zero on both sides: 0.5 becomes 1, 2.5 becomes 3 and -2.5 becomes -3.
    EXPECT_EQ(rectScale({1, 3, 5, -5}, 0.5, 0.5), (Rect{1, 2, 3, -3}));
}

}  // namespace
}  // namespace notecore
