// The two TOTALPATH loaders that upgrade strokes while loading them, over one block of a title
// stroke, a link stroke and a plain stroke.

#include "IwProcess/IwFileProcess/iwupdatefile/total_path_upgrade_loaders.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::NoteFileBuilder;
using iw::test::StrokeFields;
using iw::test::StrokeRecord;
using iw::test::TempFolder;
using testing::EndsWith;
using testing::SizeIs;

// The loaders tell title and link strokes apart from others by these types; the plain stroke in
// the tests has type 0.
constexpr std::int32_t kTitleType = 1048254;
constexpr std::int32_t kLinkType = 20000000;

// Makes a kind text of the given width whose other fields are just "x". The width must be at least
// 5, since field 4 is set without a check.
std::string kindText(std::size_t fieldCount, std::int32_t type) {
    std::vector<std::string> fields(fieldCount, "x");
    // The type appears here as text and again in the record itself; the colour upgrade has to
    // change both.
    fields[2] = std::to_string(type);
    fields[4] = "100,200,300,50";
    return encodeKindFields(fields, fieldCount);
}

std::string record(std::int32_t type, std::string kind, std::int32_t colour = 0) {
    StrokeFields fields;
    fields.penColor = colour;
    // The pen's range is filled in because the upgrade places points from a rectangle given in
    // page pixels.
    fields.maxX = 20967;
    fields.maxY = 15725;
    // Three points on purpose: an upgraded title ends with two and a link with five, so an
    // unchanged stroke can be told from either.
    fields.points = {{1, 2}, {3, 4}, {5, 6}};
    fields.pressures = {1, 2, 3};
    fields.angles = {{0, 0}, {0, 0}, {0, 0}};
    fields.drawBits = {1, 1, 1};
    fields.trailType = type;
    fields.kindInfo = std::move(kind);
    return StrokeRecord(fields).bytes();
}

// A note holding one stroke block; its offset.
struct BlockFile {
    std::string path;
    std::int32_t offset = 0;
};

// Writes a small but complete note around one block. The file name is fixed, so a second call with
// the same folder replaces the earlier file.
BlockFile writeBlock(const TempFolder& folder, const std::string& payload) {
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20220013");
    const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    const std::int32_t block = file.dataBlock(payload);
    // The footer is written while the argument is evaluated, so it comes before the tail that
    // stores its offset.
    file.tail("tail", file.footer({{"FILE_FEATURE", feature}}));
    BlockFile written{folder.file("block.note"), block};
    file.writeFile(written.path);
    return written;
}

// The title comes first, then the link, then the plain stroke. Only the title's width can be
// varied; the link keeps 10 fields.
std::vector<std::string> threeStrokes(std::size_t titleFields = 10) {
    return {record(kTitleType, kindText(titleFields, kTitleType), 48), record(kLinkType, kindText(10, kLinkType)),
            record(0, "none", 80)};
}

TEST(TotalPathUpgradeLoaders, InfoUpgradeWidensTitleAndLinkStrokesOnly) {
    TempFolder folder;
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        const auto records = threeStrokes();
        const BlockFile file =
            writeBlock(folder, packed ? iw::test::packedTotalPath(records) : iw::test::plainTotalPath(records));
        // One stroke is already in the list. The loader appends to it and reports the new total,
        // so 1 + 3 gives 4 and the title is at index 1.
        TrailList strokes(1);
        std::int32_t count = -1;
        ASSERT_EQ(loadTotalPathWithInfoUpgrade(file.path, file.offset, strokes, count), 0);
        ASSERT_EQ(count, 4);
        const TrailContainer& title = strokes[1];
        const TrailContainer& link = strokes[2];
        EXPECT_EQ(decodeKindFields(title.m_kindInfo).size(), kWideKindFields);
        EXPECT_THAT(title.m_kindInfo, EndsWith(","));
        // The title's three recorded points are replaced by two corners of its rectangle, and the
        // pressures shrink with them.
        ASSERT_THAT(title.m_points, SizeIs(2));
        EXPECT_THAT(title.pressures, SizeIs(2));
        // A link becomes a closed outline: four corners and the first one again.
        ASSERT_THAT(link.m_points, SizeIs(5));
        EXPECT_EQ(link.m_points.front(), link.m_points.back());
        // Title and link were given the same rectangle, so their corners can be compared: the
        // outline starts at the title's second point, and two corners on it has the x of the
        // title's first.
        EXPECT_EQ(link.m_points[2].x, title.m_points[0].x);
        EXPECT_EQ(link.m_points[0], title.m_points[1]);
        EXPECT_THAT(strokes[3].m_points, SizeIs(3));
        EXPECT_EQ(strokes[3].m_kindInfo, "none");
    }
}

TEST(TotalPathUpgradeLoaders, InfoUpgradeRefusesOtherKindWidths) {
    TempFolder folder;
    // One field fewer and one more than the accepted 10. The link and the plain stroke are valid
    // in both blocks, yet the one title makes the whole load fail.
    for (const std::size_t fields : {9u, 11u}) {
        const BlockFile file = writeBlock(folder, iw::test::plainTotalPath(threeStrokes(fields)));
        TrailList strokes(1);
        std::int32_t count = -1;
        EXPECT_EQ(loadTotalPathWithInfoUpgrade(file.path, file.offset, strokes, count), 46) << fields;
        // Neither output may change on failure, so a caller never sees part of the block.
        EXPECT_EQ(count, -1);
        EXPECT_THAT(strokes, SizeIs(1));
    }
}

TEST(TotalPathUpgradeLoaders, ColourUpgradeRenamesTitleTypesAndConvertsColours) {
    TempFolder folder;
    // This loader gets a title that already has the wide kind text, the form which the info
    // upgrade produces.
    const BlockFile file = writeBlock(folder, iw::test::plainTotalPath(threeStrokes(kWideKindFields)));
    TrailList strokes;
    std::int32_t count = 0;
    ASSERT_EQ(loadTotalPathWithColorUpgrade(file.path, file.offset, strokes, count), 0);
    ASSERT_EQ(count, 3);
    // Type 1048254 becomes 1157254 in the stroke and in field 2 of its kind text; the two have to
    // agree.
    EXPECT_EQ(strokes[0].m_trailType, 1157254);
    EXPECT_EQ(decodeKindFields(strokes[0].m_kindInfo)[2], "1157254");
    // The records were written with colours 48 and 80, which turn into 157 and 201. The plain
    // stroke is converted like the title, so the colour step does not depend on the type.
    EXPECT_EQ(strokes[0].penColor, 157);
    EXPECT_EQ(strokes[2].penColor, 201);
    for (const TrailContainer& stroke : strokes) EXPECT_EQ(stroke.m_drawVersion, 1);
}

TEST(TotalPathUpgradeLoaders, OffsetZeroAndDamagedRecordsKeepTheCallersStrokes) {
    TempFolder folder;
    auto records = threeStrokes();
    // Cuts the middle record to 10 bytes. The first one is still whole, so a loader that added
    // strokes as it went would already have changed the list.
    records[1].resize(10);
    const BlockFile file = writeBlock(folder, iw::test::plainTotalPath(records));
    // Both loaders have the same signature and must treat these cases alike.
    for (const auto loader : {loadTotalPathWithInfoUpgrade, loadTotalPathWithColorUpgrade}) {
        TrailList strokes(2);
        std::int32_t count = 7;
        // Offset 0 means that there is no block. That is a success, but the count is left alone
        // and not set to 0.
        EXPECT_EQ(loader(file.path, 0, strokes, count), 0);
        EXPECT_EQ(count, 7);
        EXPECT_EQ(loader(file.path, file.offset, strokes, count), 46);
        EXPECT_THAT(strokes, SizeIs(2));
        EXPECT_EQ(count, 7);
        // 1 << 20 is 1048576, far past the end of this small file. A block that cannot be read
        // gives 17, one that cannot be decoded gives 46.
        EXPECT_EQ(loader(file.path, 1 << 20, strokes, count), 17);
    }
}

}  // namespace
}  // namespace notecore
