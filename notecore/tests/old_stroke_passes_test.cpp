// The passes over the strokes of old pages, as functions on vectors: one table of inputs and
// the strokes that must come out, written by hand.

#include "IwProcess/IwFileProcess/iwdatafile/old_stroke_passes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace notecore {
namespace {

// A stroke named by its id (kept in pageNum, which no pass touches), numbered ten times its id:
// the passes keep every stroke's number.
struct Sketch {
    // The defaults describe a plain black stroke on layer 0, neither erased, grouped nor an
    // eraser, so a table row names only what matters to its case.
    std::int32_t id = 0;
    std::int32_t colour = 0;
    std::int32_t layer = 0;
    std::int32_t pen = 1;
    std::int32_t status = 0;
    std::int32_t group = 0;
    std::int32_t nest = 0;
    std::int32_t trailNum = 0;
    bool fiveStar = false;
    // Strokes share this path unless told otherwise, so two default sketches lie exactly on each
    // other and the white-over pass treats them as a pair.
    std::vector<IntPoint> points = {{1, 1}, {2, 2}, {3, 3}};
};

// preNum is left as a new stroke has it, so a different value in an outcome was put there by a
// pass.
TrailContainer strokeOf(const Sketch& sketch) {
    TrailContainer trail;
    trail.pageNum = sketch.id;
    trail.penColor = sketch.colour;
    trail.layer = sketch.layer;
    trail.penType = sketch.pen;
    trail.m_trailStatus = sketch.status;
    trail.m_groupNum = sketch.group;
    trail.m_groupNest = sketch.nest;
    trail.trailNum = sketch.trailNum;
    // A fixed thickness, so that the thickening of five-star strokes stands out.
    trail.m_thickness = 7;
    trail.m_trailNumInPage = 10 * sketch.id;
    trail.m_points = sketch.points;
    // The passes know a five-star stroke by its recognised name, so the flag is turned into that
    // name.
    if (sketch.fiveStar) trail.m_recogResult.predictName = kFiveStarsName;
    return trail;
}

TrailList strokesOf(const std::vector<Sketch>& sketches) {
    TrailList trails;
    for (const Sketch& sketch : sketches) trails.push_back(strokeOf(sketch));
    return trails;
}

// What a case checks of each stroke that comes out.
struct Outcome {
    // The order of these fields is the order of the numbers in the table's expected rows: {3, 0,
    // 0, 7, kKept, 30} is stroke 3 on layer 0 with status 0, thickness 7, an unchanged preNum and
    // number 30.
    std::int32_t id, layer, status, thickness, preNum, numberInPage;
    friend bool operator==(const Outcome&, const Outcome&) = default;
    // GoogleTest finds this function by its name and uses it to print readable rows when a case
    // fails.
    friend void PrintTo(const Outcome& o, std::ostream* out) {
        *out << "{id " << o.id << " layer " << o.layer << " status " << o.status << " thickness " << o.thickness
             << " preNum " << o.preNum << " number " << o.numberInPage << "}";
    }
};

std::vector<Outcome> outcomesOf(const TrailList& trails) {
    std::vector<Outcome> outcomes;
    for (const TrailContainer& trail : trails)
        outcomes.push_back(
            {trail.pageNum, trail.layer, trail.m_trailStatus, trail.m_thickness, trail.preNum, trail.m_trailNumInPage});
    return outcomes;
}

using Pass = std::function<TrailList(TrailList)>;

// The whole 0002 page pass: layer split, then the white-over pass per layer.
TrailList layout0002Page(TrailList trails) {
    TrailList output;
    std::int32_t count = 0;
    // Layers are appended one after another, so strokes come out by layer and not in input order:
    // ids 1 and 2 on layer 2 follow id 3 on layer 0. As each layer has its own pass, a clearing
    // stroke empties no layer but its own.
    for (TrailList& layer : splitOldLayers(std::move(trails))) appendLayerTrails(std::move(layer), output, count);
    // The running count must keep step with the output over all layers.
    EXPECT_EQ(count, static_cast<std::int32_t>(output.size()));
    return output;
}

// The 0001 page pass: one white-over pass over the page, five-star strokes thickened.
TrailList layout0001Page(TrailList trails) {
    TrailList output;
    // Without a split by layer, a clearing stroke takes everything before it, whatever the layer.
    // The result is true because these rules have no stop request.
    EXPECT_TRUE(appendAfterWhiteOver(std::move(trails), output, {.fiveStar = MainLayerFiveStar::Thicken}));
    return output;
}

// Adapts a pass that works in place to the table's signature. Only the first stroke of a group is
// hidden, and only if it is white: in group 5 stroke 2 is marked, while stroke 4, white as well
// but later, keeps status 0.
TrailList hidingPass(TrailList trails) {
    hideGroupOpeningWhiteTrails(trails);
    return trails;
}

// Also an in-place pass. Erasers go only when something else does: pens 3, 4 and -3 all stay while
// no stroke is erased, but once stroke 5 carries kHiddenStatus they leave with it, and only 4 and
// 6 remain.
TrailList compaction(TrailList trails) {
    compactTrails(trails);
    return trails;
}

constexpr std::int32_t kWhite = 255;
constexpr std::int32_t kKept = 5000;  // preNum of a new stroke
// Shares no point with the default path, so a stroke on it is not touched by white-over and shows
// that the pass leaves others alone.
const std::vector<IntPoint> kOtherPath = {{9, 9}, {8, 8}, {7, 7}};

struct PassCase {
    std::string name;
    Pass pass;
    std::vector<Sketch> input;
    std::vector<Outcome> expected;
};

class OldStrokePasses : public testing::TestWithParam<PassCase> {};

// Whole lists are compared, so an extra stroke, a lost one or a changed order fails just as a
// wrong field does.
TEST_P(OldStrokePasses, GiveTheHandWrittenOutcome) {
    const PassCase& c = GetParam();
    EXPECT_EQ(outcomesOf(c.pass(strokesOf(c.input))), c.expected);
}

// White-over depends on which stroke is later. White over black removes both, black over white
// keeps the black, and white over white keeps the later white. A stroke of unknown layer 7 takes
// the layer of the one before it, so after a layer 2 stroke it comes out with layer 2. Five-star
// strokes on layer 0 are dropped by the 0002 pass and thickened by the 0001 pass; on other layers
// both leave them as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, OldStrokePasses,
    testing::Values(
        PassCase{"WhiteOverEarlierBlackRemovesBoth", layout0002Page,
                 {{.id = 1}, {.id = 2, .colour = kWhite}, {.id = 3, .points = kOtherPath}},
                 {{3, 0, 0, 7, kKept, 30}}},
        PassCase{"BlackOverEarlierWhiteKeepsBlack", layout0002Page,
                 {{.id = 1, .colour = kWhite}, {.id = 2}},
                 {{2, 0, 0, 7, kKept, 20}}},
        PassCase{"WhiteOverWhiteKeepsTheLater", layout0001Page,
                 {{.id = 1, .colour = kWhite}, {.id = 2, .colour = kWhite}, {.id = 3, .points = kOtherPath}},
                 {{2, 0, 0, 7, kKept, 20}, {3, 0, 0, 7, kKept, 30}}},
        PassCase{"ClearingStrokeLastEmptiesThe0001Page", layout0001Page,
                 {{.id = 1}, {.id = 2, .layer = 2}, {.id = 3, .trailNum = kClearingMark}},
                 {}},
        PassCase{"ClearingStrokeKeepsOnlyWhatFollows", layout0001Page,
                 {{.id = 1}, {.id = 2, .trailNum = kClearingMark}, {.id = 3, .points = kOtherPath}},
                 {{3, 0, 0, 7, kKept, 30}}},
        PassCase{"ClearingStrokeLastEmptiesOnlyItsOwn0002Layer", layout0002Page,
                 {{.id = 1}, {.id = 2, .layer = 1}, {.id = 3, .layer = 1, .trailNum = kClearingMark}},
                 {{1, 0, 0, 7, kKept, 10}}},
        PassCase{"StrokeOfAnUnknownLayerJoinsThePreviousLayer", layout0002Page,
                 {{.id = 1, .layer = 2}, {.id = 2, .layer = 7, .points = kOtherPath}, {.id = 3}},
                 {{3, 0, 0, 7, kKept, 30}, {1, 2, 0, 7, kKept, 10}, {2, 2, 0, 7, kKept, 20}}},
        PassCase{"ErasedStrokesLeaveAndErasersAreMarked", layout0002Page,
                 {{.id = 1, .status = -1}, {.id = 2, .pen = 3, .points = kOtherPath}},
                 {{2, 0, 0, 7, kTakenEraserMark, 20}}},
        PassCase{"MainLayerFiveStarDroppedBy0002", layout0002Page,
                 {{.id = 1, .fiveStar = true}, {.id = 2, .layer = 1, .fiveStar = true, .points = kOtherPath}},
                 {{2, 1, 0, 7, kKept, 20}}},
        PassCase{"MainLayerFiveStarThickenedBy0001", layout0001Page,
                 {{.id = 1, .fiveStar = true}, {.id = 2, .layer = 3, .fiveStar = true, .points = kOtherPath}},
                 {{1, 0, 0, kMainLayerFiveStarThickness, kKept, 10}, {2, 3, 0, 7, kKept, 20}}},
        PassCase{"HidingPassMarksWhiteStrokesOpeningGroups", hidingPass,
                 {{.id = 1},
                  {.id = 2, .colour = kWhite, .group = 5, .nest = 1},
                  {.id = 3, .group = 5, .nest = 1},
                  {.id = 4, .colour = kWhite, .group = 5, .nest = 1},
                  {.id = 5, .colour = kWhite, .layer = 1, .group = 7}},
                 {{1, 0, 0, 7, kKept, 10},
                  {2, 0, kHiddenStatus, 7, kKept, 20},
                  {3, 0, 0, 7, kKept, 30},
                  {4, 0, 0, 7, kKept, 40},
                  {5, 1, kHiddenStatus, 7, kKept, 50}}},
        PassCase{"CompactionKeepsErasersWhileNothingIsErased", compaction,
                 {{.id = 1, .pen = 3}, {.id = 2, .pen = 4}, {.id = 3, .pen = -3}, {.id = 4}},
                 {{1, 0, 0, 7, kKept, 10}, {2, 0, 0, 7, kKept, 20}, {3, 0, 0, 7, kKept, 30}, {4, 0, 0, 7, kKept, 40}}},
        PassCase{"CompactionDropsErasersOnceOneStrokeIsErased", compaction,
                 {{.id = 1, .pen = 3}, {.id = 2, .pen = 4}, {.id = 3, .pen = -3}, {.id = 4},
                  {.id = 5, .status = kHiddenStatus}, {.id = 6}},
                 {{4, 0, 0, 7, kKept, 40}, {6, 0, 0, 7, kKept, 60}}}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST(OldStrokePasses, StopRequestEndsTheWhiteOverPassWithOutputUntouched) {
    // Stops at the first and then at the second question, so the pass is ended both at its start
    // and after it has gone on once.
    for (const int stopAt : {1, 2}) {
        int asked = 0;
        TrailList output = strokesOf({{.id = 9}});
        // The callback counts how often it is asked and says yes on exactly one of those calls, so
        // the pass has to act on that single answer.
        const WhiteOverRules rules{.stopRequested = [&] { return ++asked == stopAt; }};
        EXPECT_FALSE(appendAfterWhiteOver(strokesOf({{.id = 1}, {.id = 2, .colour = kWhite}}), output, rules));
        // The output held stroke 9 before the call and must hold just that afterwards; no part of
        // an interrupted pass may be appended.
        EXPECT_EQ(outcomesOf(output), (std::vector<Outcome>{{9, 0, 0, 7, kKept, 90}})) << stopAt;
    }
}

}  // namespace
}  // namespace notecore
