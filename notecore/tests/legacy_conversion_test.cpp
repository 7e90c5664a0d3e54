// The legacy conversion on builder-made legacy notes and marks: the converted file's layers,
// five-star strokes, records and footer, and every refusal that must leave the file alone.

#include "IwProcess/IwFileProcess/iwupdatefile/legacy_format_upgrade.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "adapter/wfile_lock.h"
#include "note_fixture/legacy_note.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace notecore {
namespace {

using iw::test::LegacyNotePlan;
using iw::test::LegacyPagePlan;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The layer code each legacy value must become.
unsigned char expectedCode(std::uint16_t value) {
    // The two greys become 157 (0x9D) and 201 (0xC9), black stays 0, and any other 16-bit value
    // counts as white.
    if (value == 0) return 0;
    if (value == 0x2104) return 157;
    if (value == 0xE1E2) return 201;
    return 255;
}

// The marker for an absent key differs from an empty value, so a failed comparison shows which of
// the two it was.
std::string valueOf(const ItemList& items, std::string_view key) {
    for (const auto& [itemKey, value] : items)
        if (itemKey == key) return value;
    return "<missing>";
}

// A page can hold the same key several times, one FIVESTAR entry for each star, so all values are
// collected in file order.
std::vector<std::string> valuesOf(const ItemList& items, std::string_view key) {
    std::vector<std::string> values;
    for (const auto& [itemKey, value] : items)
        if (itemKey == key) values.push_back(value);
    return values;
}

// Three pages: the pattern, DATA 0 with the legacy page number 7, and the pattern with two
// good FIVESTAR texts around one of three numbers.
LegacyNotePlan threePages() {
    const std::string pixels = iw::test::legacyPatternPixels();
    // The page numbers 4, 7 and 9 have gaps, which makes renumbering visible. The faulty star text
    // sits between two good ones, so a conversion that stopped at the first error would lose the
    // last star.
    return {.pages = {{.pageNumber = 4, .pixels = pixels},
                      {.pageNumber = 7},
                      {.pageNumber = 9, .pixels = pixels, .fiveStars = {"10,20,30,40", "1,2,3", "10,20,30,40"}}}};
}

std::size_t fileFeatureItemCount(const std::string& path) {
    // Follows the file's own chain of offsets: the last four bytes give the footer's position, and
    // the footer's FILE_FEATURE entry gives, as text, the position of the feature block. A missing
    // entry makes std::stoi throw, which fails the test.
    IwStream stream = iwfopen(path.c_str(), "rb");
    std::int32_t footerOffset = 0;
    std::fseek(stream.get(), -4, SEEK_END);
    EXPECT_EQ(std::fread(&footerOffset, 4, 1, stream.get()), 1u);
    ItemList footer, feature;
    EXPECT_TRUE(readModuleItemFromFile(stream, footer, footerOffset));
    EXPECT_TRUE(readModuleItemFromFile(stream, feature, std::stoi(valueOf(footer, "FILE_FEATURE"))));
    return feature.size();
}

// The geometry is process-wide state, so it is set to machine type 3 before each test and reset
// afterwards; otherwise a test that picks another type would affect those after it.
class LegacyConversionTest : public testing::Test {
protected:
    void SetUp() override { setGeometryForMachineType(3); }
    void TearDown() override { resetGeometry(); }

    // The extension decides what the file becomes: the same plan written as .note or .mark
    // converts to a note or a mark, and .doc is refused.
    std::string write(const std::string& name, const LegacyNotePlan& plan) {
        const std::string path = folder.file(name);
        iw::test::writeFileBytes(path, iw::test::buildLegacyNote(plan));
        return path;
    }

    TempFolder folder;
    IwCommon common;
};

TEST_F(LegacyConversionTest, NoteBecomesCurrentWithTurnedLayersFiveStarsAndFooter) {
    const std::string path = write("legacy.note", threePages());
    iw::test::LogCapture log;
    ASSERT_EQ(nonLumenFormatUpgrade(common, path), 0);

    EXPECT_EQ(readFileTypeWord(path.c_str()), "note");
    EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
    EXPECT_TRUE(verifyFileUseful(path.c_str()));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    // The conversion works in a sibling file ending in .update, which must be gone once it has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    EXPECT_EQ(fileFeatureItemCount(path), 14u);
    // The star text of three numbers is logged and skipped; it does not fail the conversion, which
    // returned 0 above.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fivestar info error"));

    const test::NoteSnapshot note = test::readNoteSnapshot(path);
    EXPECT_THAT(note.footerKeys, Contains("STYLE_style_white_kestrel"));
    // The legacy numbers 4, 7 and 9 are gone: a note's pages are numbered from 1 in file order.
    for (const char* key : {"PAGE1", "PAGE2", "PAGE3", "DIRTY", "FILE_FEATURE", "STYLE_style_white_kestrel0"})
        EXPECT_THAT(note.footerKeys, Contains(key));
    ASSERT_EQ(note.pages.size(), 3u);
    for (const test::PageSnapshot& page : note.pages) {
        EXPECT_EQ(valueOf(page.values, "LAYERSEQ"), "MAINLAYER,BGLAYER");
        EXPECT_EQ(valueOf(page.values, "PAGESTYLE"), "style_white_kestrel");
        EXPECT_EQ(valueOf(page.values, "ORIENTATION"), "1000");
        ASSERT_EQ(page.layers.size(), 2u);
        EXPECT_EQ(page.layers[0].key, "MAINLAYER");
        EXPECT_EQ(page.layers[1].key, "BGLAYER");
        EXPECT_EQ(page.layers[1].type, "NOTE");
        EXPECT_EQ(page.layers[1].pixels, std::vector<unsigned char>(1404 * 1872, 255));
    }

    // Legacy (row, column) lands at portrait (column, 1403 - row); row 1403 is the last one.
    const std::vector<unsigned char>& main = note.pages[0].layers[0].pixels;
    ASSERT_EQ(main.size(), 1404u * 1872u);
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 0}, {1403, 0}, {1403, 1871}, {700, 935}, {3, 1000}}) {
        SCOPED_TRACE(testing::Message() << "legacy " << row << "," << column);
        // The page is turned a quarter: legacy (0, 0) lands at index 1403, the end of the first
        // portrait row, (1403, 0) at index 0, and (3, 1000) at 1000 * 1404 + 1400 = 1405400.
        const std::size_t at = static_cast<std::size_t>(column) * 1404 + (1403 - row);
        EXPECT_EQ(main[at], expectedCode(iw::test::legacyPatternValue(row, column)));
    }
    // The loop samples five points only. Comparing the set of values in the whole layer also rules
    // out a stray code anywhere else.
    EXPECT_EQ(std::set<unsigned char>(main.begin(), main.end()), (std::set<unsigned char>{0, 157, 201, 255}));
    // The page without pixel data still gets a main layer, and it is entirely white.
    EXPECT_EQ(note.pages[1].layers[0].pixels, std::vector<unsigned char>(1404 * 1872, 255));

    EXPECT_THAT(note.pages[0].strokes, IsEmpty());
    const TrailList& stars = note.pages[2].strokes;
    ASSERT_EQ(stars.size(), 2u);
    // The star text 10,20,30,40 reaches the stroke maker with its middle numbers swapped, as 10,
    // 30, 20, 40. The second star has the same text but is built with the first one in the list of
    // earlier strokes, so the order of the two calls matters.
    const TrailContainer first = legacyTrailToContainer(3, 0, {10, 30, 20, 40}, {}, common.emrMaxX, common.emrMaxY,
                                                        common.drawVersion);
    const TrailContainer second = legacyTrailToContainer(3, 0, {10, 30, 20, 40}, {first}, common.emrMaxX,
                                                         common.emrMaxY, common.drawVersion);
    EXPECT_EQ(stars[0].m_points, first.m_points);
    EXPECT_EQ(stars[1].m_points, second.m_points);
    EXPECT_EQ(stars[0].pageNum, 3);
    // Only the two good texts are carried into the page's values; the one of three numbers is not
    // written back.
    EXPECT_EQ(valuesOf(note.pages[2].values, "FIVESTAR").size(), 2u);
    EXPECT_THAT(valuesOf(note.pages[0].values, "FIVESTAR"), IsEmpty());
}

// Unlike a note, a mark keeps the numbers 4, 7 and 9, because they refer to pages it does not hold
// itself.
TEST_F(LegacyConversionTest, MarkKeepsLegacyPageNumbersAndHasNoBackground) {
    const std::string renumbered = write("numbers.mark", threePages());
    ASSERT_EQ(nonLumenFormatUpgrade(common, renumbered), 0);
    EXPECT_EQ(readFileTypeWord(renumbered.c_str()), "mark");
    EXPECT_TRUE(verifyFileUseful(renumbered.c_str()));
    EXPECT_EQ(fileFeatureItemCount(renumbered), 14u);
    EXPECT_THAT(test::auditOffsets(renumbered), IsEmpty());
    // The keys are looked up in the raw bytes, since the snapshot reader expects pages numbered
    // from 1. The style entry has offset 0 because a mark has no background layer to point to.
    const std::string footer = iw::test::readFileBytes(renumbered);
    for (const char* key : {"<PAGE4:", "<PAGE7:", "<PAGE9:", "<STYLE_style_white_kestrel0:0>"})
        EXPECT_THAT(footer, testing::HasSubstr(key));

    // Pages numbered as the snapshot reads them.
    LegacyNotePlan plan = threePages();
    // With the numbers 1 to 3 the snapshot reader can be used, and the layers and stars of the
    // same three pages can be checked.
    for (int i = 0; i < 3; ++i) plan.pages[i].pageNumber = i + 1;
    const std::string path = write("legacy.mark", plan);
    ASSERT_EQ(nonLumenFormatUpgrade(common, path), 0);
    const test::NoteSnapshot mark = test::readNoteSnapshot(path);
    ASSERT_EQ(mark.pages.size(), 3u);
    for (const test::PageSnapshot& page : mark.pages) {
        EXPECT_EQ(valueOf(page.values, "LAYERSEQ"), "MAINLAYER");
        ASSERT_EQ(page.layers.size(), 1u);
        EXPECT_EQ(page.layers[0].type, "MARK");
    }
    EXPECT_EQ(mark.pages[2].strokes.size(), 2u);
    EXPECT_EQ(valuesOf(mark.pages[2].values, "FIVESTAR").size(), 2u);
}

TEST_F(LegacyConversionTest, WrenMachineTypeUsesThePlainWhiteStyle) {
    // Overrides the type 3 chosen in SetUp. The geometry set at the time of the conversion selects
    // the style name, so this call has to come first.
    setGeometryForMachineType(2);
    const std::string path = write("legacy.note", {.pages = {{.pageNumber = 1}}});
    ASSERT_EQ(nonLumenFormatUpgrade(common, path), 0);
    const test::NoteSnapshot note = test::readNoteSnapshot(path);
    EXPECT_THAT(note.footerKeys, Contains("STYLE_style_white"));
    EXPECT_THAT(note.footerKeys, Contains("STYLE_style_white0"));
    EXPECT_EQ(valueOf(note.pages[0].values, "PAGESTYLE"), "style_white");
}

// One input that must be refused: the file's name, its content and the status expected for it.
struct RefusalCase {
    std::string name;
    std::string fileName;
    LegacyNotePlan plan;
    std::uint8_t code;
};

TEST_F(LegacyConversionTest, RefusalsLeaveTheFileAsItWas) {
    // Each case fails for a different reason and has its own status, so a mix-up between the
    // checks shows. The first three have no usable name, version or page; the last gets as far as
    // unpacking a layer.
    const std::vector<RefusalCase> cases = {
        {"not note or mark", "legacy.doc", {.pages = {{}}}, 55},
        {"wrong version", "v.note", {.version = "IW_FILE_ASA_20190530", .pages = {{}}}, 57},
        {"no page", "empty.note", {}, 5},
        {"broken zlib", "zlib.note", {.pages = {{.packedOverride = "not a zlib stream"}}}, 9},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        const std::string path = write(refusal.fileName, refusal.plan);
        const std::string before = iw::test::readFileBytes(path);
        EXPECT_EQ(nonLumenFormatUpgrade(common, path), refusal.code);
        EXPECT_EQ(iw::test::readFileBytes(path), before);
        // A refused conversion must not leave its sibling file behind either.
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    }
}

TEST_F(LegacyConversionTest, ASiblingOfALiveConversionIsLeftAloneAndAStaleOneReplaced) {
    const std::string path = write("legacy.note", {.pages = {{}}});
    const std::string before = iw::test::readFileBytes(path);
    iw::test::writeFileBytes(path + ".update", "another conversion's file");
    {
        // The lock on the note itself marks a conversion as running, and a second one must then
        // return 55 without touching the note or the sibling. The lock ends with this block, after
        // which the same sibling counts as stale and is replaced.
        const auto held = ExclusiveFileLock::tryLock(path.c_str());  // that conversion is alive
        ASSERT_TRUE(held);
        EXPECT_EQ(nonLumenFormatUpgrade(common, path), 55);
        EXPECT_EQ(iw::test::readFileBytes(path), before);
        EXPECT_EQ(iw::test::readFileBytes(path + ".update"), "another conversion's file");
    }
    EXPECT_EQ(nonLumenFormatUpgrade(common, path), 0);
    EXPECT_EQ(iw::test::readFileBytes(path).substr(0, 4), "note");
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
}

TEST_F(LegacyConversionTest, LayerLengthBeyondTheFileIsARead) {
    LegacyNotePlan plan{.pages = {{.packedOverride = "x"}}};
    std::string bytes = iw::test::buildLegacyNote(plan);
    // Overwrites the four-byte layer length at offset 20 with 1 << 30, about a thousand million
    // bytes, far more than the file has. The expected status 17 is that of a failed read, distinct
    // from the 9 for data that does not unpack.
    bytes.replace(20, 4, iw::test::int32Bytes(1 << 30));
    const std::string path = folder.file("long.note");
    iw::test::writeFileBytes(path, bytes);
    EXPECT_EQ(nonLumenFormatUpgrade(common, path), 17);
    EXPECT_EQ(iw::test::readFileBytes(path), bytes);
}

}  // namespace
}  // namespace notecore
