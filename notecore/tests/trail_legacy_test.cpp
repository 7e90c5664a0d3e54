// Records of the five older layouts, made by the fixture encoder, and the five-star stroke of a
// legacy mark.

#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "log_capture/log_capture.h"
#include "stroke_samples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using test::bytesOf;
using test::fullStrokeFields;
using test::lengthOf;
using test::StrokeFields;
using test::StrokeLayout;
using test::StrokeRecord;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using Reader = std::int32_t (*)(const unsigned char*, std::int32_t, TrailContainer&);

// Lets the tests call any reader on a whole record held in a string, with the string's own length
// as the limit. Tests of a short buffer call the reader directly so that they can pass a smaller
// length.
std::int32_t readWith(Reader reader, const std::string& bytes, TrailContainer& trail) {
    return reader(bytesOf(bytes), lengthOf(bytes), trail);
}

// Reads an empty record and a full one. The empty one shows the smallest size the layout can have,
// the full one that the lists come back and that nothing is read past epaGrays.
TEST(LegacyRecords, Layout0001EndsAfterEpaGrays) {
    const StrokeRecord record(StrokeFields{}, StrokeLayout::Layout0001);
    // With all lists empty the record is the 212-byte header and seven 4-byte words, 240 bytes in
    // total.
    ASSERT_EQ(record.size(), 212 + 7 * 4);
    TrailContainer trail;
    EXPECT_EQ(readWith(data2Trail_0001, record.bytes(), trail), 0);
    EXPECT_TRUE(trail.m_controlNums.empty());
    EXPECT_EQ(trail.m_trailStatus, 0);

    StrokeFields fields = fullStrokeFields();
    // A value other than 0 is needed here: with 0, the status check below would pass even if the
    // value had reached the stroke.
    fields.statusValues[0] = 9;
    TrailContainer full;
    ASSERT_EQ(readWith(data2Trail_0001, StrokeRecord(fields, StrokeLayout::Layout0001).bytes(), full), 0);
    EXPECT_EQ(full.m_points.size(), 4u);
    EXPECT_EQ(full.epaGrays, fields.epaGrays);
    EXPECT_EQ(full.m_trailStatus, 0) << "0001 holds no status";
}

// A count that claims more items than the record holds must end in -1. The check covers log
// entries of all severities, not just errors.
TEST(LegacyRecords, Layout0001FailsSilentlyOnAnOverlongCount) {
    StrokeRecord record(fullStrokeFields(), StrokeLayout::Layout0001);
    record.setWord(2, 5);
    LogCapture log;
    TrailContainer trail;
    EXPECT_EQ(readWith(data2Trail_0001, record.bytes(), trail), -1);
    EXPECT_THAT(log.entries(), IsEmpty());
}

// These layouts store pressures and angles wider than the stroke keeps them, and the excess bits
// are dropped without an error. Pressure 70000 becomes 70000 - 65536 = 4464. Angles are signed, so
// -1 survives, 65537 becomes 1 and -65536 becomes 0.
TEST(LegacyRecords, WidePerPointItemsKeepTheirLow16Bits) {
    StrokeFields fields;
    fields.points = {{1, 1}, {2, 2}};
    fields.pressures = {70000, 3};
    fields.angles = {{-1, 2}, {65537, -65536}};
    // A draw value is true when it is not zero, so 5 reads as true.
    fields.drawBits = {5, 0};
    fields.controlNums = {8};
    for (const Reader reader : {data2Trail_0002, data2Trail_016}) {
        // The encoder has to write the layout the reader expects, so the layout is picked by
        // comparing the function pointer.
        const StrokeLayout layout = reader == data2Trail_0002 ? StrokeLayout::Layout0002 : StrokeLayout::Layout016;
        TrailContainer trail;
        ASSERT_EQ(readWith(reader, StrokeRecord(fields, layout).bytes(), trail), 0);
        EXPECT_EQ(trail.pressures, (std::vector<std::uint16_t>{4464, 3}));
        EXPECT_THAT(trail.angles, ElementsAre(AnglePair{-1, 2}, AnglePair{1, 0}));
        EXPECT_EQ(trail.flagDraw, (std::vector<bool>{true, false}));
        EXPECT_EQ(trail.m_controlNums, std::vector<std::int32_t>{8});
    }
}

// The group fields are optional at the end of both layouts. A record may stop before them and
// still be read with result 0.
TEST(LegacyRecords, Layouts016And007ReadTheGroupFieldsWhenPresent) {
    const StrokeFields fields = fullStrokeFields();
    const struct {
        Reader reader;
        StrokeLayout layout;
    } layouts[] = {{data2Trail_016, StrokeLayout::Layout016}, {data2Trail_007, StrokeLayout::Layout007}};
    for (const auto& [reader, layout] : layouts) {
        // A record ending at item 9 has no group fields and leaves them at 0; one ending at item
        // 10 gives 4, 2 and 1 from the sample.
        for (const int lastItem : {9, 10}) {
            TrailContainer trail;
            ASSERT_EQ(readWith(reader, StrokeRecord(fields, layout, lastItem).bytes(), trail), 0);
            EXPECT_EQ(trail.m_controlNums, fields.controlNums);
            EXPECT_EQ(trail.m_groupNum, lastItem == 10 ? 4 : 0);
            EXPECT_EQ(trail.m_groupNest, lastItem == 10 ? 2 : 0);
            EXPECT_EQ(trail.m_groupEnd, lastItem == 10 ? 1 : 0);
            EXPECT_EQ(trail.m_renderFlag, 1) << "007 and older hold no render flag";
        }
    }
    TrailContainer current;
    const std::string record007 = StrokeRecord(fields, StrokeLayout::Layout007).bytes();
    TrailContainer read007;
    ASSERT_EQ(readWith(data2Trail_007, record007, read007), 0);
    ASSERT_EQ(data2Trail(bytesOf(record007), lengthOf(record007), current), 0);
    // Compares the complete strokes, so a field that just one of the two readers fills would fail
    // here.
    EXPECT_EQ(current, read007) << "the current reader reads 007 records";
}

// Reads one record with the 010 reader and with the current one and expects equal strokes. The
// sample's axis is set to 0 to show that this value logs no error.
TEST(LegacyRecords, Layout010ReadsThroughTheTrailTypeLikeTheCurrentReader) {
    StrokeFields fields = fullStrokeFields();
    fields.axis = 0;
    const std::string record = StrokeRecord(fields, StrokeLayout::Layout010).bytes();
    LogCapture log;
    const iw::test::DebugLines debug;
    TrailContainer legacy;
    ASSERT_EQ(readWith(data2Trail_010, record, legacy), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty()) << "axis 0 is no error";
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(std::string(90, 'S')));
    EXPECT_EQ(legacy.m_trailType, 24000001);
    EXPECT_EQ(legacy.m_kindInfo, "none");
    EXPECT_EQ(legacy.m_kindBitmap, "none");
    EXPECT_EQ(legacy.m_drawVersion, 1);
    EXPECT_EQ(legacy.m_reservedValue, -12);

    TrailContainer current;
    ASSERT_EQ(readWith(data2Trail, record, current), 0);
    EXPECT_EQ(current, legacy);
}

// The two readers differ in how many bytes they want left before taking the last value, and this
// record is sized to fall between their limits.
TEST(LegacyRecords, Layout010AsksForEightBytesBeforeTheReservedValue) {
    const StrokeFields fields = fullStrokeFields();
    const StrokeRecord record(fields, StrokeLayout::Layout010, 17);  // ends with flag and value
    // Eight bytes remain at the flag, so both take it; seven remain after it.
    const std::string padded = record.bytes() + std::string(3, '\0');
    TrailContainer legacy;
    TrailContainer current;
    ASSERT_EQ(readWith(data2Trail_010, padded, legacy), 0);
    ASSERT_EQ(readWith(data2Trail, padded, current), 0);
    EXPECT_EQ(legacy.m_reservedFlag, 1);
    EXPECT_EQ(legacy.m_reservedValue, 0) << "fewer than 8 bytes left";
    EXPECT_EQ(current.m_reservedValue, -12);
}

// Each reader gets a negative count and then a header that is too short. Both must give -1, and
// the logs column says whether the bad count is also named in the log.
TEST(LegacyRecords, DamagedCountsFailAndAllButLayout0001LogTheName) {
    const struct {
        Reader reader;
        StrokeLayout layout;
        bool logs;
    } readers[] = {
        {data2Trail_0001, StrokeLayout::Layout0001, false}, {data2Trail_0002, StrokeLayout::Layout0002, true},
        {data2Trail_016, StrokeLayout::Layout016, true},    {data2Trail_007, StrokeLayout::Layout007, true},
        {data2Trail_010, StrokeLayout::Layout010, true},
    };
    for (const auto& [reader, layout, logs] : readers) {
        StrokeRecord record(fullStrokeFields(), layout);
        // Word 7 holds the epaGrays count in all five layouts, which is why one index serves the
        // whole table and the logged name is the same.
        record.setWord(7, -1);
        LogCapture log;
        TrailContainer trail;
        EXPECT_EQ(readWith(reader, record.bytes(), trail), -1);
        if (logs) {
            EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("epaGrays"));
        } else {
            EXPECT_THAT(log.entries(), IsEmpty());
        }
        TrailContainer shortHeader;
        // The record is intact but for the damaged count, and just the length passed in is too
        // small. The log has been checked by now, so this call says nothing about what a short
        // header logs.
        EXPECT_EQ(reader(bytesOf(record.bytes()), 207, shortHeader), -1);
    }
    TrailContainer trail;
    // Length 207 would not reveal that this layout's header is longer, so it is tried separately
    // with one byte less than its 212.
    EXPECT_EQ(data2Trail_0001(bytesOf(StrokeRecord(StrokeFields{}, StrokeLayout::Layout0001).bytes()), 211, trail), -1)
        << "0001's header is 212 bytes";
}

// Turns a rectangle into a drawn star. The last point repeats the first, {2264, 14322}, to close
// the outline, so five tips take six points, and the per-point lists need six entries as well.
TEST(LegacyFiveStar, SixPointsOfTheStarInDigitizerUnits) {
    const TrailContainer star = legacyTrailToContainer(4, 0, {100, 200, 60, 50}, {}, 20967, 15725, 1);
    EXPECT_THAT(star.m_points, ElementsAre(IntPoint{2264, 14322}, IntPoint{2802, 14154}, IntPoint{2465, 14602},
                                           IntPoint{2465, 14042}, IntPoint{2802, 14490}, IntPoint{2264, 14322}));
    EXPECT_EQ(star.pressures, std::vector<std::uint16_t>(6, 0));
    EXPECT_EQ(star.angles, std::vector<AnglePair>(6));
    EXPECT_EQ(star.flagDraw, std::vector<bool>(6, true));
    EXPECT_EQ(star.m_recogResult.predictName, "fiveStarsSignal");
    EXPECT_EQ(star.m_thickness, 100);
    EXPECT_EQ(star.preNum, 0);
    EXPECT_EQ(star.pageNum, 4);
    EXPECT_EQ(star.maxX, 20967);
    EXPECT_EQ(star.maxY, 15725);
    // The stroke list passed in is empty, so numbering starts at 1.
    EXPECT_EQ(star.m_trailNumInPage, 1);
    EXPECT_EQ(star.m_kindInfo, "none");
}

// The number comes from the strokes already in the list passed in, so each mark has to be appended
// before the next one is made. Two marks made from the same list would share a number.
TEST(LegacyFiveStar, MarksInARowAreNumberedOneAfterAnother) {
    TrailList page;
    page.push_back(legacyTrailToContainer(1, 0, {0, 0, 40, 40}, page, 20967, 15725, 3));
    page.push_back(legacyTrailToContainer(1, 0, {50, 50, 40, 40}, page, 20967, 15725, 3));
    EXPECT_EQ(page[0].m_trailNumInPage, 1);
    EXPECT_EQ(page[1].m_trailNumInPage, 2);
    // The last argument, 3, ends up as the draw version.
    EXPECT_EQ(page[1].m_drawVersion, 3);
}

}  // namespace
}  // namespace notecore
