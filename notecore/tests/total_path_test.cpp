// The TOTALPATH block: the plain form written and read, the packed form read, damaged blocks,
// and a page of strokes through a note file.

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "stroke_samples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::LogCapture;
using iw::test::packedTotalPath;
using iw::test::plainTotalPath;
using test::bytesOf;
using test::recordOf;
using testing::Contains;
using testing::ElementsAre;

// An empty stroke whose record is exactly size bytes (at least 364).
TrailContainer strokeOfRecordSize(std::size_t size, std::int32_t number) {
    // 364 bytes is the record of a stroke without points or texts, and each reserved byte adds
    // one: size 400 takes 36 of them. A size below 364 would wrap around in the unsigned
    // subtraction and ask for a huge string.
    TrailContainer trail;
    // A new stroke holds "none" in both kind texts, which would make the record longer than asked
    // for.
    trail.m_kindInfo.clear();
    trail.m_kindBitmap.clear();
    trail.m_reservedData.assign(size - 364, 'd');
    trail.m_trailNumInPage = number;
    return trail;
}

// Uses the default record reader; the test of older records calls the decoder itself in order to
// pass another one.
bool decode(const std::string& payload, TrailList& strokes) {
    return decodeTotalPathBlock(bytesOf(payload), payload.size(), strokes);
}

std::string asText(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(TotalPath, PlainBlockOfTwoStrokes) {
    const TrailList strokes{strokeOfRecordSize(400, 0), strokeOfRecordSize(500, 1)};
    const std::string payload = asText(encodeTotalPathBlock(strokes));
    // The block opens with a four-byte count, and each record follows its own four-byte length.
    EXPECT_EQ(payload.size(), 912u) << "4 + 404 + 504";
    // The builder assembles the same block independently of the encoder, so an error shared by
    // encoder and decoder would still show here.
    EXPECT_EQ(payload, plainTotalPath({recordOf(strokes[0]), recordOf(strokes[1])}));
    TrailList back;
    ASSERT_TRUE(decode(payload, back));
    EXPECT_EQ(back, strokes);
}

TEST(TotalPath, PackedBlockDecodesToTheSameStrokes) {
    const TrailList strokes{test::trailOf(test::fullStrokeFields()), strokeOfRecordSize(500, 1)};
    TrailList back;
    ASSERT_TRUE(decode(packedTotalPath({recordOf(strokes[0]), recordOf(strokes[1])}), back));
    EXPECT_EQ(back, strokes);
    const TrailContainer& first = back.front();
    // A new stroke reserves room for 5000 points. Keeping that for every decoded stroke would
    // waste memory on pages with many short ones.
    EXPECT_EQ(first.m_points.capacity(), first.m_points.size()) << "a decoded stroke keeps only what it needs";
    EXPECT_EQ(first.pressures.capacity(), first.pressures.size());
    EXPECT_EQ(first.angles.capacity(), first.angles.size());
}

TEST(TotalPath, CorruptLz4DataFailsTheUnpacking) {
    const std::string packed = packedTotalPath({recordOf(strokeOfRecordSize(400, 0))});
    std::string damaged = packed;
    // Payload offsets: 0 marker, 4 count, 8 raw length, 12 packed length, 16 LZ4 block. The first
    // token asks for more literals than follow.
    damaged[16] = static_cast<char>(0xF0);
    // Keeps the 16 bytes of header and four bytes of packed data. The next line sets the packed
    // length to 4 to match, so the header is consistent and the failure comes from LZ4 itself.
    damaged.resize(20);
    damaged.replace(12, 4, int32Bytes(4));
    // The raw length is still the true one, so the output buffer is as large as a sound block
    // would need.
    const std::int32_t rawLength = container::decodeInt32(bytesOf(packed) + 8);
    std::vector<char> output(static_cast<std::size_t>(rawLength) + 1, 0);
    LogCapture log;
    EXPECT_LT(uncompresseDataByLZ4(damaged.data() + 16, output.data(), 4, rawLength), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre(" Decompression failed"));
    // The buffer was created with zeros, so 0xFF can only have been written by the call, and it is
    // there even though unpacking failed.
    EXPECT_EQ(static_cast<unsigned char>(output[0]), 0xFF) << "the output is filled first";

    // Starts with one stroke, to show that a failure neither empties the list nor adds to it.
    TrailList strokes{TrailContainer{}};
    EXPECT_FALSE(decode(damaged, strokes));
    EXPECT_EQ(strokes.size(), 1u) << "a failed decode leaves the list";
}

TEST(TotalPath, DamagedBlocksFailAndLeaveTheList) {
    const std::string record = recordOf(strokeOfRecordSize(400, 0));
    const std::string packed = packedTotalPath({record, record});
    // Replaces one four-byte header field in a copy of the valid packed block: 4 is the count, 8
    // the raw length, 12 the packed length. Everything else stays valid, so a refusal is due to
    // that field.
    const auto packedWith = [&](std::size_t at, std::int32_t value) {
        std::string block = packed;
        block.replace(at, 4, int32Bytes(value));
        return block;
    };
    // Whatever follows the 16 header bytes is packed data.
    const std::int32_t packedLength = static_cast<std::int32_t>(packed.size() - 16);
    // The lengths sit close to their limits. An entry length of 401 faces a record of 400 bytes,
    // and a packed length is one more than the block holds. Two entries unpack to 2 * (4 + 400) =
    // 808 bytes, so a raw length of 500 cuts into the second. One byte of LZ4 data can stand for
    // at most about 255 bytes of output, which bounds a believable raw length before memory is set
    // aside for it.
    const struct {
        const char* name;
        std::string payload;
    } blocks[] = {
        {"empty", ""},
        {"short count word", std::string(3, '\0')},
        {"negative count", int32Bytes(-2) + int32Bytes(364) + record},
        {"count beyond the entries", plainTotalPath({record}).replace(0, 4, int32Bytes(2))},
        {"entry length past the end", int32Bytes(1) + int32Bytes(401) + record},
        {"negative entry length", int32Bytes(1) + int32Bytes(-1) + record},
        {"malformed record", int32Bytes(1) + int32Bytes(100) + record.substr(0, 100)},
        {"packed header cut", packed.substr(0, 19)},
        {"packed negative count", packedWith(4, -1)},
        {"packed length 0", packedWith(12, 0)},
        {"packed length past the block", packedWith(12, packedLength + 1)},
        {"raw length 0", packedWith(8, 0)},
        {"raw length beyond what LZ4 can give", packedWith(8, 255 * packedLength + 17)},
        {"raw length short of the entries", packedWith(8, 500)},
        {"count beyond the packed entries", packedWith(4, 3)},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.name);
        // The number 7 identifies the caller's stroke, since a list that was cleared and refilled
        // with one decoded stroke would also have size 1.
        TrailList strokes{strokeOfRecordSize(364, 7)};
        EXPECT_FALSE(decode(block.payload, strokes));
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].m_trailNumInPage, 7);
    }
}

TEST(TotalPath, OlderRecordsDecodeThroughTheirReader) {
    test::StrokeFields fields;
    fields.points = {{1, 2}};
    // This layout can store pressures above 16 bits, but the stroke keeps 16: 70000 - 65536 =
    // 4464.
    fields.pressures = {70000};
    const std::string payload = plainTotalPath({test::StrokeRecord(fields, test::StrokeLayout::Layout0002).bytes()});
    TrailList strokes;
    // The block form is the same for older files; just the reader for the single records is
    // exchanged.
    ASSERT_TRUE(decodeTotalPathBlock(bytesOf(payload), payload.size(), strokes, data2Trail_0002));
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].pressures, std::vector<std::uint16_t>{4464});
}

// A page of synthetic strokes: random walks with pressures, angles, draw bits and contours, a
// title stroke, a link stroke with its own bitmap and an eraser line.
TrailList syntheticPage(std::size_t count) {
    // A fixed seed gives the same page on every run, so a failure can be repeated.
    std::mt19937 random(20260315);
    // Both bounds are included.
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const Base64Decoder codec;
    TrailList page;
    for (std::size_t index = 0; index < count; ++index) {
        TrailContainer trail;
        trail.penType = between(0, 11);
        trail.penColor = between(0, 1) ? 0 : 157;
        trail.m_thickness = between(100, 800);
        trail.maxX = 20967;
        trail.maxY = 15725;
        trail.layer = between(0, 3);
        trail.m_trailNumInPage = static_cast<std::int32_t>(index);
        IntPoint at{between(0, 20967), between(0, 15725)};
        const int points = between(1, 60);
        // Every pass adds one entry to points, pressures, angles and draw flags, which keeps the
        // four sequences equally long.
        for (int point = 0; point < points; ++point) {
            // Each step moves at most 40 units per axis and is clamped, so the walk stays within
            // the range stored in maxX and maxY.
            at = {std::clamp(at.x + between(-40, 40), 0, 20967), std::clamp(at.y + between(-40, 40), 0, 15725)};
            trail.m_points.push_back(at);
            trail.pressures.push_back(static_cast<std::uint16_t>(between(0, 4095)));
            trail.angles.push_back({static_cast<std::int16_t>(between(-90, 90)), static_cast<std::int16_t>(between(-90, 90))});
            trail.flagDraw.push_back(between(0, 3) != 0);
        }
        // The number of contours is drawn once, in the loop's start; 0 leaves the stroke without
        // any.
        for (int contour = between(0, 2); contour > 0; --contour) {
            auto& outline = trail.PointContour.emplace_back();
            for (int point = between(1, 20); point > 0; --point) {
                // Thirds and sevenths mostly have no exact float form, so the later comparison
                // fails if a contour point is rounded or passes through decimal text.
                outline.push_back({static_cast<float>(between(0, 1404)) / 3.0f, static_cast<float>(between(0, 1872)) / 7.0f});
            }
        }
        page.push_back(std::move(trail));
    }
    // Strokes 1 to 4 are turned into special cases without a size check, so count must be at least
    // 5.
    page[1].m_trailType = 1000005;
    page[1].m_kindInfo = base64Encode(codec, "Title") + ",none,none,none," + base64Encode(codec, "10,20,300,40");
    page[2].m_trailType = 24000002;
    page[2].m_kindInfo = base64Encode(codec, "link") + ",a,b,c," + base64Encode(codec, "1,2,3,4") + "," +
                         base64Encode(codec, "5,6,7,8");
    // The length is given because the fourth byte is zero; without it the string would end after
    // three bytes. It checks that a bitmap is stored by length and not up to a terminator.
    page[2].m_kindBitmap = std::string("\x9D\x05\xFF\x00\xC9\x10", 6);
    page[3].penColor = 255;
    page[3].penType = 1;
    // Differs from the default -1, and the list below is not empty, so both reserved members have
    // to survive the trip.
    page[4].m_reservedIndex = 3;
    page[4].m_reservedNums = {3};
    return page;
}

TEST(TotalPath, PageOfStrokesThroughANoteFileAndAPackedBlock) {
    const TrailList page = syntheticPage(300);
    const std::vector<unsigned char> payload = encodeTotalPathBlock(page);

    const iw::test::TempFolder folder;
    const std::string path = folder.file("page.note");
    IwStream stream = iwfopen(path.c_str(), "wb+");
    ASSERT_TRUE(stream);
    // The order of writing matters: header, block, index, tail. The position after each part is
    // the offset that a later part stores.
    ASSERT_TRUE(writeHeaderStrToFile(stream, std::string(container::kNoteTypeWord) + std::string(kCurrentFileVersion)));
    const auto offset = static_cast<std::int64_t>(std::ftell(stream.get()));
    ASSERT_TRUE(writeDataToFile(stream, payload.data(), payload.size()));
    IwFileIndexModule index;
    index.addItem("PAGE1", static_cast<std::int32_t>(offset));
    // Taken before the index is written, because the tail has to point at the start of the index.
    const auto footer = static_cast<std::int32_t>(std::ftell(stream.get()));
    ASSERT_TRUE(writeIndexToFile(stream, index, ItemOrder::FooterOrder));
    ASSERT_TRUE(writeTailStrToFile(stream, footer));
    // The functions below open the file again by its path, so everything must be written out and
    // closed first.
    ASSERT_TRUE(iwfclose(stream, kFlushSyncClose));

    std::uint64_t length = 0;
    ASSERT_TRUE(readLenFromFile(path.c_str(), offset, length));
    // The stored length counts the payload alone, so a buffer of exactly this size takes the whole
    // block.
    ASSERT_EQ(length, payload.size());
    std::vector<unsigned char> block(length);
    ASSERT_TRUE(readDataFromFile(path.c_str(), offset, block.data(), block.size()));
    TrailList back;
    ASSERT_TRUE(decodeTotalPathBlock(block.data(), block.size(), back));
    EXPECT_EQ(back, page);

    // The records are built from the strokes just decoded, so the packed comparison with the
    // original page covers both round trips in a row.
    std::vector<std::string> records;
    for (const TrailContainer& trail : back) records.push_back(recordOf(trail));
    TrailList unpacked;
    ASSERT_TRUE(decode(packedTotalPath(records), unpacked));
    EXPECT_EQ(unpacked, page);
}

}  // namespace
}  // namespace notecore
