// White-stroke removal, the five-star entry, the marker query and the move-in accessors.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/iwdatafile/record_accessors.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/IwFileProcess/iwdatafile/white_stroke_removal.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::Contains;
using testing::ElementsAre;

// With the defaults, pen 1 and status 0, a stroke of colour 255 is one that gets removed; a test
// overrides one of them to make a white stroke that stays.
TrailContainer stroke(std::int32_t number, std::int32_t colour, std::int32_t pen = 1, std::int32_t status = 0) {
    TrailContainer trail;
    trail.m_trailNumInPage = number;
    trail.penColor = colour;
    trail.penType = pen;
    trail.m_trailStatus = status;
    return trail;
}

// Keeps list order, so a single ElementsAre checks which strokes survived, their order and that
// none was renumbered.
std::vector<std::int32_t> numbersOf(const TrailList& trails) {
    std::vector<std::int32_t> numbers;
    for (const TrailContainer& trail : trails) numbers.push_back(trail.m_trailNumInPage);
    return numbers;
}

TEST(ReorderWhiteTrails, RemovesLiveWhiteStrokesAndKeepsOrderAndNumbers) {
    IwCommon common;
    // Five strokes have colour 255, but only 1 and 5 go: 2 stays for its status -1, 3 and 4 for
    // their pens.
    const TrailList source = {stroke(0, 0),        stroke(1, 255),     stroke(2, 255, 1, -1), stroke(3, 255, 3),
                              stroke(4, 255, 4), stroke(5, 255),     stroke(6, 48)};
    // A stroke already present shows that survivors are appended after it and the destination is
    // not cleared.
    TrailList destination = {stroke(9, 0)};
    ASSERT_TRUE(reorderWhiteTrails(common, source, destination));
    EXPECT_THAT(numbersOf(destination), ElementsAre(9, 0, 2, 3, 4, 6));
    EXPECT_EQ(source.size(), 7u);
}

TEST(ReorderWhiteTrails, AllWhiteSourceAddsNothing) {
    IwCommon common;
    TrailList destination;
    // True means that the pass ran to its end, not that it copied anything.
    EXPECT_TRUE(reorderWhiteTrails(common, {stroke(0, 255), stroke(1, 255)}, destination));
    EXPECT_TRUE(destination.empty());
}

TEST(ReorderWhiteTrails, StopBeforeTheCallClearsTheFlagAndLeavesTheDestination) {
    IwCommon common;
    requestUpgradeStop(common);
    TrailList destination = {stroke(9, 0)};
    const LogCapture log;
    // Stroke 1 would be kept in a normal run, so a destination still holding only 9 proves that
    // nothing was copied before the stop.
    EXPECT_FALSE(reorderWhiteTrails(common, {stroke(0, 255), stroke(1, 0)}, destination));
    EXPECT_FALSE(upgradeStopRequested(common));
    EXPECT_THAT(numbersOf(destination), ElementsAre(9));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("user stop file update at this time"));
}

TEST(ReorderWhiteTrails, EmptySourceLeavesTheFlagSet) {
    IwCommon common;
    requestUpgradeStop(common);
    TrailList destination;
    // Unlike the stop test above, an empty source does not consume the request: the call succeeds
    // and the flag stays set.
    EXPECT_TRUE(reorderWhiteTrails(common, {}, destination));
    EXPECT_TRUE(upgradeStopRequested(common));
}

TEST(LayerHasMarkerTrail, MarkerColourOnItsOwnLayerOnly) {
    TrailContainer marker = stroke(0, 49, 5);
    // stroke() does not set the layer, so it is set here.
    marker.layer = 2;
    EXPECT_TRUE(layerHasMarkerTrail({marker}, 2));
    EXPECT_FALSE(layerHasMarkerTrail({marker}, 1));
    EXPECT_FALSE(layerHasMarkerTrail({}, 0));
    // Pen 5 and layer 2 are unchanged, so the colour alone turns the answer to false.
    marker.penColor = 157;
    EXPECT_FALSE(layerHasMarkerTrail({marker}, 2));
}

TEST(RecordAccessors, FiveStarEntryStartsAtZeroWithFlagOne) {
    // Non-zero numbers and flag 0 make both the zeroing and the new flag visible.
    FiveStarEntry entry{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0};
    EXPECT_EQ(zeroRecordWithFlag(entry), (FiveStarEntry{{}, 1}));
}

TEST(RecordAccessors, MoveInLeavesTheGivenStringEmpty) {
    IwPageFeature page;
    IwFileFeature feature;
    std::string style = "style_grid", md5 = "abc", sequence = "MAINLAYER", id = "P1", fileId = "F1";
    page.setPageStyle(std::move(style));
    page.setPageStyleMd5(std::move(md5));
    page.setLayerSeq(std::move(sequence));
    page.setPageId(std::move(id));
    feature.setFileId(std::move(fileId));
    EXPECT_EQ(page.m_pagestyle, "style_grid");
    EXPECT_EQ(featureRecordString2Copy(page), "abc");
    EXPECT_EQ(stringCopy(page.m_layerseq), "MAINLAYER");
    EXPECT_EQ(page.m_pageid, "P1");
    EXPECT_EQ(feature.FILE_ID, "F1");
    // The standard leaves a moved-from string valid but unspecified, so emptiness is a rule the
    // setters must keep, also for short strings like these.
    for (const std::string* moved : {&style, &md5, &sequence, &id, &fileId}) EXPECT_TRUE(moved->empty());

    std::vector<FiveStarEntry> entries(2);
    setItemList(page, std::move(entries));
    EXPECT_EQ(page.m_fivestar.size(), 2u);
    EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace notecore
