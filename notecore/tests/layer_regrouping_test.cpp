// The strokes of a 20210009 page regrouped by layer for 20210010.

#include "IwProcess/IwFileProcess/iwdatafile/layer_regrouping.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using testing::ElementsAre;

// Colour 0 is the default and 255 makes a white stroke. The group fields and the pen type start at
// values the regrouping must change or keep, so that an untouched field can be told from a reset
// one.
TrailContainer stroke(std::int32_t number, std::int32_t layer, std::int32_t colour = 0) {
    TrailContainer trail;
    trail.m_trailNumInPage = number;
    trail.m_thickness = number;  // names the stroke: white-stroke removal renumbers
    trail.layer = layer;
    trail.penColor = colour;
    trail.penType = 1;
    trail.m_groupNum = 7;
    trail.m_groupNest = 2;
    trail.m_groupEnd = 1;
    return trail;
}

std::vector<std::int32_t> namesOf(const TrailList& trails) {
    std::vector<std::int32_t> numbers;
    for (const TrailContainer& trail : trails) numbers.push_back(trail.m_thickness);
    return numbers;
}

TEST(LayerRegrouping, OrdersByLayerDropsOtherLayersWhiteAndErasedStrokes) {
    IwCommon common;
    // Layer 0 holds strokes 1 and 7, which keep their order, then come 3 from layer 1, 0 from
    // layer 2 and 4 from layer 3. Stroke 2 goes because of layer 6, 5 because it is white and 6
    // because it is erased.
    TrailList trails = {stroke(0, 2), stroke(1, 0), stroke(2, 6), stroke(3, 1), stroke(4, 3),
                        stroke(5, 0, 255), stroke(6, 1), stroke(7, 0)};
    trails[6].m_trailStatus = -1;  // erased
    // A stroke recognised under this name must leave with the five-star pen type; the others keep
    // pen type 1.
    trails[7].m_recogResult.predictName = kFiveStarsName;

    ASSERT_TRUE(regroupStrokesByLayer(common, trails));
    EXPECT_THAT(namesOf(trails), ElementsAre(1, 7, 3, 0, 4));
    for (const TrailContainer& trail : trails) {
        EXPECT_EQ(trail.m_groupNum, 0);
        EXPECT_EQ(trail.m_groupNest, 0);
        EXPECT_EQ(trail.m_groupEnd, 0);
        EXPECT_EQ(trail.penType, trail.m_thickness == 7 ? kFiveStarPenType : 1);
    }
}

TEST(LayerRegrouping, AStopWhileRemovingWhiteStrokesFailsAndClearsTheFlag) {
    IwCommon common;
    // The white stroke matters: the stop is noticed while white strokes are being removed.
    TrailList trails = {stroke(0, 0), stroke(1, 0, 255)};
    requestUpgradeStop(common);
    EXPECT_FALSE(regroupStrokesByLayer(common, trails));
    EXPECT_FALSE(upgradeStopRequested(common));
}

}  // namespace
}  // namespace notecore
