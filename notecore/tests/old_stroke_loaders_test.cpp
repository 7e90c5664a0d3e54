// The old-layout stroke loaders, each on a small file of its block form, and the bounds every
// count and length word is checked against before anything is sized.

#include "IwProcess/IwFileProcess/iwdatafile/old_stroke_loaders.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/IwFileProcess/iwdatafile/title_stroke_text.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::StrokeFields;
using iw::test::StrokeLayout;
using iw::test::StrokeRecord;
using iw::test::TempFolder;
using testing::Contains;
using testing::HasSubstr;

using Loader = std::function<std::int32_t(IwCommon&, const std::string&, std::int32_t, TrailList&, std::int32_t&)>;

// Ties a loader to the record layout and block form it reads, so that one set of tests can run
// over all of them.
struct LoaderCase {
    std::string name;
    StrokeLayout layout;
    bool countFirst;  // form A: no length word before the count
    Loader load;
};

// Gives a loader that needs no IwCommon the common signature by dropping that argument. The
// function is a template argument, so the lambda has nothing to capture.
template <std::int32_t (*Load)(std::string, std::int32_t, TrailList&, std::int32_t&)>
Loader plain() {
    return [](IwCommon&, const std::string& path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
        return Load(path, offset, trails, count);
    };
}

// The order matters: the single tests below pick 0001 with front(), 016 with index 2 and 011 with
// back(). The vector is static, so references to its elements stay valid after the call.
const std::vector<LoaderCase>& loaderCases() {
    static const std::vector<LoaderCase> cases = {
        {"0001", StrokeLayout::Layout0001, true,
         [](IwCommon& common, const std::string& path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
             // This loader alone takes the common state, which is where it finds the stop request,
             // and one more number after the offset.
             return loadTotalPath_0001(common, path, offset, 0, trails, count);
         }},
        {"0002", StrokeLayout::Layout0002, true, plain<loadTotalPath_0002>()},
        {"016", StrokeLayout::Layout016, false, plain<loadTotalPath_016>()},
        {"007", StrokeLayout::Layout007, false, plain<loadTotalPath_007>()},
        {"007Marker", StrokeLayout::Layout007, false, plain<loadTotalPath_007Marker>()},
        {"007b", StrokeLayout::Layout007, false, plain<loadTotalPath_007b>()},
        {"010", StrokeLayout::Layout010, false, plain<loadTotalPath_010>()},
        {"011", StrokeLayout::Current, false, plain<loadTotalPath>()},
    };
    return cases;
}

// Three points running diagonally from x, with as many pressures, angles and draw bits.
// strokeAt(100) gives (100,10), (101,11) and (102,12), so a test can tell by the first or last
// point which record was read.
StrokeFields strokeAt(std::int32_t x) {
    StrokeFields fields;
    fields.penColor = 0;
    fields.points = {{x, 10}, {x + 1, 11}, {x + 2, 12}};
    fields.pressures = {1, 2, 3};
    fields.angles = {{0, 0}, {0, 0}, {0, 0}};
    fields.drawBits = {1, 1, 1};
    return fields;
}

// A file whose first bytes are no block, then the stroke block of the case holding records (or
// the raw words given in place of the count and records).
struct BlockFile {
    std::string path;
    std::int32_t offset = 0;
    std::int32_t size = 0;
};

BlockFile writeBlock(const TempFolder& folder, const LoaderCase& c, const std::string& entries) {
    NoteFileBuilder file;
    // The header also keeps the block's offset above 0, a value the loaders take to mean that
    // there is nothing to load.
    file.header("note", "IW_FILE_VER_20200001");
    BlockFile block{.path = folder.file("strokes.note")};
    // Both calls return where the block starts. rawBytes writes the entries as they are, so the
    // count comes first; rawBlock is for the form with a length word ahead of the count.
    block.offset = c.countFirst ? file.rawBytes(entries) : file.rawBlock(entries);
    block.size = file.size();
    file.writeFile(block.path);
    return block;
}

std::string twoRecords(const LoaderCase& c) {
    return iw::test::plainTotalPath(
        {StrokeRecord(strokeAt(100), c.layout).bytes(), StrokeRecord(strokeAt(200), c.layout).bytes()});
}

// Starts each test with one stroke in the vector and a count that does not match it, so that
// appending, replacing and leaving alone can all be told apart.
class OldStrokeLoaders : public testing::TestWithParam<LoaderCase> {
protected:
    TempFolder folder;
    IwCommon common;
    TrailList trails = TrailList(1);  // a stroke the caller had already
    // A value no load would give, so a count written by mistake shows up even when the vector is
    // unchanged.
    std::int32_t count = -7;

    std::int32_t load(const BlockFile& block, std::int32_t offset) {
        return GetParam().load(common, block.path, offset, trails, count);
    }
    // A failed load must change neither output: the caller's one stroke stays and the count is
    // still -7.
    void expectUntouched() {
        EXPECT_EQ(trails.size(), 1u);
        EXPECT_EQ(count, -7);
    }
};

TEST_P(OldStrokeLoaders, AppendTheTwoRecordsOfTheirForm) {
    const BlockFile block = writeBlock(folder, GetParam(), twoRecords(GetParam()));
    ASSERT_EQ(load(block, block.offset), 0);
    ASSERT_EQ(trails.size(), 3u);
    // The count is the size of the whole vector, the caller's stroke included: 1 + 2 = 3. The new
    // strokes therefore start at index 1.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(trails[1].m_points.front(), (IntPoint{100, 10}));
    EXPECT_EQ(trails[2].m_points.back(), (IntPoint{202, 12}));
}

TEST_P(OldStrokeLoaders, OffsetZeroOpensNothing) {
    const BlockFile block = writeBlock(folder, GetParam(), twoRecords(GetParam()));
    // Set up after the file is written, so that only the loader's own opens are counted. The
    // replacement still opens the file, which lets a loader that does open it run on normally and
    // fail on the count.
    test::SystemCallSeam seam;
    int opens = 0;
    seam.calls().fopen = [&opens](const char* path, const char* mode) {
        ++opens;
        return std::fopen(path, mode);
    };
    EXPECT_EQ(load(block, 0), 0);
    EXPECT_EQ(opens, 0);
    expectUntouched();
}

TEST_P(OldStrokeLoaders, BlockInTheLastFourBytesIsRefused) {
    const BlockFile block = writeBlock(folder, GetParam(), twoRecords(GetParam()));
    const LogCapture log;
    // Three bytes are left from this offset, too few for even one four-byte word, so the loader
    // has to refuse before reading.
    EXPECT_EQ(load(block, block.size - 3), 17);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("totalpath site error"));
    expectUntouched();
}

TEST_P(OldStrokeLoaders, CountZeroSetsTheCountToTheVector) {
    const BlockFile block = writeBlock(folder, GetParam(), iw::test::plainTotalPath({}));
    EXPECT_EQ(load(block, block.offset), 0);
    EXPECT_EQ(trails.size(), 1u);
    // An empty block is a success, not a skipped load: the count goes from -7 to the vector's
    // size, unlike with offset 0, where it is left alone.
    EXPECT_EQ(count, 1);
}

// Each word is refused before it sizes anything: under ASan a buffer of such a length would
// fail the test.
TEST_P(OldStrokeLoaders, WordsTheFileCannotHoldAreRefused) {
    const std::string record = StrokeRecord(strokeAt(100), GetParam().layout).bytes();
    // Both signs and both words are covered. 1 << 28 asks for 268435456 records from a tiny file.
    // 0x7FFFFFF0 is 15 below the largest 32-bit int, so added to any position above 15 it would
    // overflow; a bounds check has to compare it with the bytes left rather than add it up.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"negative count", iw::test::int32Bytes(-1) + iw::test::int32Bytes(4) + "abcd"},
        {"count past the end", iw::test::int32Bytes(1 << 28)},
        {"negative length", iw::test::int32Bytes(1) + iw::test::int32Bytes(-5) + record},
        {"length past the end", iw::test::int32Bytes(1) + iw::test::int32Bytes(0x7FFFFFF0) + record},
    };
    for (const auto& [name, entries] : damaged) {
        // All four inputs share one fixture, so the outputs are set back before each load.
        trails = TrailList(1);
        count = -7;
        const BlockFile block = writeBlock(folder, GetParam(), entries);
        EXPECT_EQ(load(block, block.offset), 17) << name;
        expectUntouched();
    }
}

TEST_P(OldStrokeLoaders, RejectedRecordLeavesVectorAndCount) {
    const std::string good = StrokeRecord(strokeAt(100), GetParam().layout).bytes();
    // The good record comes first on purpose: it has been read by the time the second is rejected,
    // and still must not reach the caller's vector. The code 46 sets a bad record apart from a bad
    // word, which gives 17.
    const BlockFile block = writeBlock(folder, GetParam(), iw::test::plainTotalPath({good, "short"}));
    EXPECT_EQ(load(block, block.offset), 46);
    expectUntouched();
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, OldStrokeLoaders, testing::ValuesIn(loaderCases()),
                         [](const testing::TestParamInfo<LoaderCase>& info) { return "Layout" + info.param.name; });

TEST(OldStrokeLoader0001, StopFlagGives52AndStaysSet) {
    const TempFolder folder;
    const BlockFile block = writeBlock(folder, loaderCases().front(), twoRecords(loaderCases().front()));
    IwCommon common;
    // The request is in place before the load begins, so a file with two good records still yields
    // no strokes. The loader only reads the flag; clearing it is left to others.
    requestUpgradeStop(common);
    TrailList trails;
    std::int32_t count = -7;
    const LogCapture log;
    EXPECT_EQ(loadTotalPath_0001(common, block.path, block.offset, 0, trails, count), 52);
    EXPECT_TRUE(upgradeStopRequested(common));
    EXPECT_TRUE(trails.empty());
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user stop file update at this time"));
}

TEST(OldStrokeLoader016, DropsErasedAndEraserStrokesAndKeepsTheNumbersOfTheRest) {
    const TempFolder folder;
    const LoaderCase& c = loaderCases()[2];
    // The two strokes to be dropped stand in the middle, so a loader that renumbered the rest
    // would give 1 and 2 in place of 1 and 4.
    std::vector<StrokeFields> strokes = {strokeAt(100), strokeAt(300), strokeAt(400), strokeAt(200)};
    // A status of -1 marks this stroke as erased, and pen type 3 makes the next one an eraser;
    // each is dropped for its own reason.
    strokes[1].statusValues[0] = -1;
    strokes[2].penType = 3;
    std::vector<std::string> records;
    for (std::size_t index = 0; index < strokes.size(); ++index) {
        // Numbers follow the position in the file: the stroke at x 100 gets 1 and the one at x 200
        // gets 4.
        strokes[index].statusValues[2] = static_cast<std::int32_t>(index + 1);  // number in page
        records.push_back(StrokeRecord(strokes[index], c.layout).bytes());
    }
    const BlockFile block = writeBlock(folder, c, iw::test::plainTotalPath(records));
    TrailList trails;
    std::int32_t count = 0;
    ASSERT_EQ(loadTotalPath_016(block.path, block.offset, trails, count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(trails[0].m_points.front().x, 100);
    EXPECT_EQ(trails[0].m_trailNumInPage, 1);
    EXPECT_EQ(trails[1].m_points.front().x, 200);
    EXPECT_EQ(trails[1].m_trailNumInPage, 4);
}

// The title text of the 011 layout comes from the stroke's first two points: a text made from a
// page rectangle comes back with that rectangle, and fields the stroke had stay.
TEST(OldStrokeLoader011, RebuildsTitleTextsFromTheirPoints) {
    const Rect page{100, 200, 300, 40};
    const Rect digitizer = mapPointToImage(page, 20967, 15725, 1000, 3);
    // Checks the premise first: this rectangle survives the way to digitizer units and back
    // without rounding loss, so a wrong text further down is the loader's doing.
    EXPECT_EQ(digitizerRectToPage(digitizer, 20967, 15725), page);

    StrokeFields title = strokeAt(0);
    title.trailType = 1000005;
    // These must be the same extents as in the mapping above, or the points would convert back to
    // another rectangle.
    title.maxX = 20967;
    title.maxY = 15725;
    // Two opposite corners stand for the rectangle. Pressures, angles and draw bits are cut to two
    // as well, to match the number of points.
    title.points = {{digitizer.x, digitizer.y}, {digitizer.x + digitizer.width, digitizer.y + digitizer.height}};
    title.pressures = {1, 1};
    title.angles = {{0, 0}, {0, 0}};
    title.drawBits = {1, 1};
    const Base64Decoder codec;
    // Only the first two fields are given, which leaves the rest for the loader to fill in.
    title.kindInfo = base64Encode(codec, "level2") + "," + base64Encode(codec, "x");
    const TempFolder folder;
    const BlockFile block = writeBlock(folder, loaderCases().back(),
                                       iw::test::plainTotalPath({StrokeRecord(title, StrokeLayout::Current).bytes()}));
    TrailList trails;
    std::int32_t count = 0;
    ASSERT_EQ(loadTotalPath(block.path, block.offset, trails, count), 0);
    ASSERT_EQ(count, 1);
    std::vector<std::string> fields;
    // Each field is encoded on its own, and base64 has no comma, so the split is made before
    // decoding. The other way round, "100,200,300,40" would fall into four pieces.
    for (const std::string& field : splitString(trails[0].m_kindInfo, ",")) fields.push_back(base64Decode(codec, field));
    ASSERT_EQ(fields.size(), kTitleTextFields);
    EXPECT_EQ(fields[0], "level2");
    EXPECT_EQ(fields[1], "x");
    EXPECT_EQ(fields[2], "1000005");
    EXPECT_EQ(fields[3], "none");
    EXPECT_EQ(fields[4], "100,200,300,40");
    EXPECT_EQ(fields[5], "100,200,300,40");
    // The rebuilt text closes its last field with a comma too, although the stored text had none
    // at its end.
    EXPECT_EQ(trails[0].m_kindInfo.back(), ',');
}

}  // namespace
}  // namespace notecore
