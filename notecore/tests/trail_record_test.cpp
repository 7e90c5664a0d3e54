// The current stroke record: the writer against the fixture encoder, reading back, every
// prefix of a record, and damaged counts and lengths.

#include "IwProcess/iwprocessglobal/trail_record.h"
#include "log_capture/log_capture.h"
#include "stroke_samples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace notecore {
namespace {

using iw::test::LogCapture;
using test::bytesOf;
using test::fullStrokeFields;
using test::lengthOf;
using test::recordOf;
using test::StrokeFields;
using test::StrokeRecord;
using test::trailOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks the binary stroke record from both sides: recordOf writes a TrailContainer, and its bytes
// must equal those the fixture StrokeRecord builds from the same StrokeFields. readCurrent then
// passes a record to data2Trail, and the container it fills is compared with the expected one. A
// negative length means the whole string, while 0 or more shows the reader just that many leading
// bytes, which is how the prefix test cuts records. The damage tests overwrite words by item
// number, so the tables here must follow the fixture's numbering.
std::int32_t readCurrent(const std::string& bytes, TrailContainer& trail, std::int32_t length = -1) {
    return data2Trail(bytesOf(bytes), length < 0 ? lengthOf(bytes) : length, trail);
}

// The size formula of the format, term by term.
std::size_t formulaSize(const StrokeFields& f) {
    // The 364 already holds the count and length words of empty lists and texts, so each term adds
    // contents alone. Two points with two pressures add 16 + 4 = 20 bytes.
    std::size_t size = 364 + 24 * f.disableAreas.size() + 8 * f.points.size() + 2 * f.pressures.size() +
                       4 * f.angles.size() + f.drawBits.size() + 8 * f.epaPoints.size() + 4 * f.epaGrays.size() +
                       4 * f.controlNums.size() + 16 * f.reservedQuads.size() + 4 * f.reservedNums.size() +
                       f.kindInfo.size() + f.kindBitmap.size() + f.reservedData.size() + 8 * f.fillDirections.size();
    for (const auto& contour : f.contours) size += 4 + 8 * contour.size();
    return size;
}

TEST(TrailRecord, FullStrokeWritesTheFormatsBytesAndReadsBackEqual) {
    const StrokeFields fields = fullStrokeFields();
    const TrailContainer trail = trailOf(fields);
    const std::string record = recordOf(trail);
    // Comparing with a separate encoder catches a mistake that writer and reader share, which the
    // round trip below would hide.
    EXPECT_EQ(record, StrokeRecord(fields).bytes());
    EXPECT_EQ(record.size(), formulaSize(fields));
    EXPECT_EQ(static_cast<std::size_t>(trail.dataSize()), record.size());

    TrailContainer back;
    ASSERT_EQ(readCurrent(record, back), 0);
    EXPECT_EQ(back, trail);
    ASSERT_EQ(back.PointContour.size(), trail.PointContour.size());
    for (std::size_t index = 0; index < back.PointContour.size(); ++index) {
        test::expectSameBits(back.PointContour[index], trail.PointContour[index]);
    }
    test::expectSameBits(back.m_MarkPenDFillDir, trail.m_MarkPenDFillDir);
}

TEST(TrailRecord, EmptyStrokeIs364Bytes) {
    TrailContainer empty;
    // A new stroke's m_kindInfo is "none", which alone would add 4 bytes, so the texts are cleared
    // to reach the bare 364.
    empty.m_kindInfo.clear();
    empty.m_kindBitmap.clear();
    const std::string record = recordOf(empty);
    EXPECT_EQ(record.size(), 364u);
    StrokeFields fields;
    fields.kindInfo.clear();
    fields.kindBitmap.clear();
    EXPECT_EQ(record, StrokeRecord(fields).bytes());
    TrailContainer back;
    ASSERT_EQ(readCurrent(record, back), 0);
    EXPECT_EQ(back, empty);
}

TEST(TrailRecord, LongSlotTextsAreCutTo51BytesAndFullSlotsEndAtTheirLastByte) {
    LogCapture log;
    TrailContainer trail;
    // Each slot is 52 bytes and the writer keeps the last for a zero byte: 60 characters become
    // 51, and so do 52, the shortest text that is cut.
    trail.m_recogResult.predictName = std::string(60, 'n');
    trail.m_reservedText = std::string(52, 'r');
    const std::string record = recordOf(trail);
    TrailContainer back;
    ASSERT_EQ(readCurrent(record, back), 0);
    EXPECT_EQ(back.m_recogResult.predictName, std::string(51, 'n'));
    EXPECT_EQ(back.m_reservedText, std::string(51, 'r'));
    EXPECT_EQ(log.messages(google::GLOG_WARNING).size(), 2u);

    StrokeFields fields;
    fields.predictName = std::string(52, 'x');  // no zero byte in the slot
    // back still holds 51 characters from the read above, so the reader must replace the text, not
    // add to it.
    ASSERT_EQ(readCurrent(StrokeRecord(fields).bytes(), back), 0);
    EXPECT_EQ(back.m_recogResult.predictName, std::string(52, 'x'));
}

// What a new stroke holds for every body item after lastItem, for the fields of a prefix read.
StrokeFields throughItem(const StrokeFields& full, int lastItem) {
    const StrokeFields d;
    StrokeFields f = full;
    // The index is the item number, with an empty entry at 0 to keep the two aligned. Items 10 and
    // 19 hold several fields that are read or left together.
    const std::function<void()> resets[] = {
        [] {},
        [&] { f.disableAreas = d.disableAreas; },
        [&] { f.points = d.points; },
        [&] { f.pressures = d.pressures; },
        [&] { f.angles = d.angles; },
        [&] { f.drawBits = d.drawBits; },
        [&] { f.epaPoints = d.epaPoints; },
        [&] { f.epaGrays = d.epaGrays; },
        [&] { f.statusValues = d.statusValues; },
        [&] { f.controlNums = d.controlNums; },
        [&] { f.groupNum = d.groupNum, f.groupNest = d.groupNest, f.groupEnd = d.groupEnd; },
        [&] { f.renderFlag = d.renderFlag; },
        [&] { f.contours = d.contours; },
        [&] { f.reservedQuads = d.reservedQuads; },
        [&] { f.reservedIndex = d.reservedIndex; },
        [&] { f.reservedRatio = d.reservedRatio; },
        [&] { f.reservedFlag = d.reservedFlag; },
        [&] { f.reservedValue = d.reservedValue; },
        [&] { f.reservedNums = d.reservedNums; },
        [&] { f.pageWidth = d.pageWidth, f.pageHeight = d.pageHeight; },
        [&] { f.trailType = d.trailType; },
        [&] { f.reservedByte = d.reservedByte; },
        [&] { f.kindInfo = d.kindInfo; },
        [&] { f.kindBitmap = d.kindBitmap; },
        [&] { f.reservedData = d.reservedData; },
        [&] { f.drawVersion = d.drawVersion; },
        [&] { f.fillDirections = d.fillDirections; },
    };
    // Every item up to kLastItem needs an entry, or this loop runs past the array. A lastItem of 9
    // resets entries 10 onward, and kLastItem itself resets nothing.
    for (int item = lastItem + 1; item <= StrokeRecord::kLastItem; ++item) resets[item]();
    return f;
}

// Items of the tail whose width is fixed; every other tail item starts with a count or length.
bool isFixedTailItem(int item) {
    // A record that stops inside one of these still reads to 0, while a counted item with its word
    // but not its whole body is an error.
    return item == 10 || item == 11 || (item >= 14 && item <= 17) || item == 19 || item == 20 || item == 21 ||
           item == 25;
}

// Bytes that must remain before a tail item is read: its size, except for the two single bytes
// that are read only with 8 and 4 bytes left.
std::int32_t bytesNeeded(const StrokeRecord& record, int item) {
    if (item == 16) return 8;
    if (item == 21) return 4;
    return record.itemOffset(item + 1) - record.itemOffset(item);
}

TEST(TrailRecord, EveryPrefixReadsToZeroAtTheOptionalPointsAndMinusOneElsewhere) {
    const StrokeFields fields = fullStrokeFields();
    const StrokeRecord record(fields);
    const std::string& bytes = record.bytes();
    for (std::int32_t length = 0; length <= record.size(); ++length) {
        SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
        TrailContainer trail;
        const std::int32_t result = readCurrent(bytes, trail, length);
        if (length < record.itemOffset(10)) {
            EXPECT_EQ(result, -1) << "inside the header or the mandatory part";
            continue;
        }
        // Finds the first item the reader has to leave unread, going left to right: it stops at
        // the first item that lacks its bytes, even if a later, narrower one would fit.
        int firstUnread = 10;
        while (firstUnread <= StrokeRecord::kLastItem &&
               length - record.itemOffset(firstUnread) >= bytesNeeded(record, firstUnread)) {
            ++firstUnread;
        }
        const std::int32_t intoItem = length - record.itemOffset(firstUnread);
        // A counted item may be missing as long as its 4-byte word is incomplete. With 3 bytes of
        // it present the result is 0; from the fourth on, a cut body gives -1.
        const bool optionalPoint =
            firstUnread > StrokeRecord::kLastItem || isFixedTailItem(firstUnread) || intoItem < 4;
        ASSERT_EQ(result, optionalPoint ? 0 : -1);
        if (result == 0) {
            // Fields of the item that was cut must keep the values of a new stroke; after -1 the
            // contents are left unchecked.
            EXPECT_EQ(trail, trailOf(throughItem(fields, firstUnread - 1)));
        }
    }
}

struct EdgeCase {
    const char* name;
    std::function<std::string()> record;
    std::int32_t result;
    google::LogSeverity severity;
    const char* logLine;  // nullptr: no line of that severity
    std::function<void(const TrailContainer&)> check;
};

TEST(TrailRecord, EdgeCases) {
    const StrokeFields full = fullStrokeFields();
    const EdgeCase cases[] = {
        {"ends after m_controlNums", [&] { return StrokeRecord(full, test::StrokeLayout::Current, 9).bytes(); }, 0,
         google::GLOG_WARNING, nullptr,
         [](const TrailContainer& t) {
             // Items 10 onward are absent, so these are a new stroke's values. Stopping here logs
             // no warning, unlike stopping one item later.
             EXPECT_EQ(t.m_renderFlag, 1);
             EXPECT_EQ(t.m_drawVersion, 1);
             EXPECT_EQ(t.m_kindInfo, "none");
             EXPECT_EQ(t.m_pageWidth, 1404);
             EXPECT_EQ(t.m_controlNums, (std::vector<std::int32_t>{3, 17}));
         }},
        {"ends after the group fields", [&] { return StrokeRecord(full, test::StrokeLayout::Current, 10).bytes(); }, 0,
         google::GLOG_WARNING, "renderFlag empty", [](const TrailContainer& t) { EXPECT_EQ(t.m_groupNum, 4); }},
        {"negative pressures count",
         [&] {
             StrokeRecord record(full);
             record.setWord(3, -1);
             return record.bytes();
         },
         -1, google::GLOG_ERROR, "pressures", nullptr},
        {"draw byte 2 is a set bit written back as 1",
         [] {
             StrokeFields f;
             f.points = {{1, 1}};
             // flagDraw keeps a bool, so the 2 is read as true and cannot be written back; the
             // rewritten record equals one with draw byte 1.
             f.drawBits = {2};
             return StrokeRecord(f).bytes();
         },
         0, google::GLOG_ERROR, nullptr,
         [](const TrailContainer& t) {
             EXPECT_EQ(t.flagDraw, std::vector<bool>{true});
             StrokeFields f;
             f.points = {{1, 1}};
             f.drawBits = {1};
             EXPECT_EQ(recordOf(t), StrokeRecord(f).bytes());
         }},
        {"axis 3 reads on",
         [] {
             StrokeFields f;
             f.axis = 3;
             return StrokeRecord(f).bytes();
         },
         0, google::GLOG_INFO, "m_emrPointAxis != 1", [](const TrailContainer& t) { EXPECT_EQ(t.m_emrPointAxis, 3); }},
        {"last 5 bytes are m_reservedFlag and m_reservedValue",
         [&] { return StrokeRecord(full, test::StrokeLayout::Current, 17).bytes(); }, 0, google::GLOG_ERROR, nullptr,
         [](const TrailContainer& t) {
             // m_reservedRatio is item 15, the last one read. The flag wants 8 bytes left and
             // finds 1 + 4 = 5, so the value after it stays unread too, though its 4 bytes are
             // there.
             EXPECT_EQ(t.m_reservedRatio, 0.75);
             EXPECT_EQ(t.m_reservedFlag, 0);
             EXPECT_EQ(t.m_reservedValue, 0);
         }},
    };
    for (const EdgeCase& edge : cases) {
        SCOPED_TRACE(edge.name);
        LogCapture log;
        const iw::test::DebugLines debug;  // the axis line is a debug line
        TrailContainer trail;
        EXPECT_EQ(readCurrent(edge.record(), trail), edge.result);
        if (edge.logLine) {
            EXPECT_THAT(log.messages(edge.severity), ElementsAre(edge.logLine));
        } else {
            EXPECT_THAT(log.messages(edge.severity), IsEmpty());
        }
        if (edge.check) edge.check(trail);
    }
}

TEST(TrailRecord, CountsAndLengthsBeyondTheRecordFailWithTheFieldsName) {
    const StrokeFields full = fullStrokeFields();
    const StrokeRecord intact(full);
    const struct {
        int item;
        const char* name;
        // Fewest bytes one element can take; a contour counts as 4, since even an empty one has
        // its point count.
        std::int32_t itemSize;
    } counted[] = {
        {1, "disableAreaList", 24}, {2, "m_points", 8},       {3, "pressures", 2},        {4, "angles", 4},
        {5, "flagDraw", 1},         {6, "epaPoints", 8},      {7, "epaGrays", 4},         {9, "m_controlNums", 4},
        {12, "PointContour", 4},    {13, "m_reservedQuads", 16}, {18, "m_reservedNums", 4}, {22, "m_kindInfo", 1},
        {23, "m_kindBitmap", 1},    {24, "m_reservedData", 1}, {26, "m_MarkPenDFillDir", 8},
    };
    for (const auto& field : counted) {
        // Bytes after the item's own 4-byte word. Dividing by the element size and adding 1 gives
        // the smallest count that cannot fit: with 100 bytes and size 24, 4 + 1 = 5 elements need
        // 120.
        const std::int32_t remaining = intact.size() - intact.itemOffset(field.item) - 4;
        for (const std::int32_t word : {-1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), remaining / field.itemSize + 1}) {
            SCOPED_TRACE(std::string(field.name) + " word " + std::to_string(word));
            StrokeRecord record(full);
            record.setWord(field.item, word);
            LogCapture log;
            TrailContainer trail;
            EXPECT_EQ(readCurrent(record.bytes(), trail), -1);
            EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(field.name));
        }
    }
}

TEST(TrailRecord, ContourPointCountsAreChecked) {
    StrokeFields fields = fullStrokeFields();
    StrokeRecord record(fields);
    // The item starts with the number of contours; the next word is the point count of the first
    // contour, so the fixture needs at least one.
    const std::int32_t firstContourCount = record.itemOffset(12) + 4;
    // 0x10000000 points of 8 bytes make 0x80000000 bytes, one more than a signed 32-bit number
    // holds, so a size multiplied in 32 bits could turn negative and look small enough.
    for (const std::int32_t word : {-1, 0x7FFFFFFF, 0x10000000}) {
        record.patchInt32(firstContourCount, word);
        LogCapture log;
        TrailContainer trail;
        EXPECT_EQ(readCurrent(record.bytes(), trail), -1) << word;
        EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("PointContour"));
    }
}

}  // namespace
}  // namespace notecore
