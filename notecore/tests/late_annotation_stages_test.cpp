// The title and outgoing-link stages of the two late note steps, run in the step scheme in
// place of its title stage, on builder-made notes of 20220013 and 20230014.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwupdatefile/annotation_bitmap_cut.h"
#include "IwProcess/IwFileProcess/iwupdatefile/late_annotation_stages.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"

#include "note_fixture/file_bytes.h"
#include "note_fixture/old_note.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"

#include "whole_page_pixels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace notecore {
namespace {

using iw::test::OldLink;
using iw::test::OldNotePlan;
using iw::test::OldTitle;
using iw::test::referenceRleEncode;
using iw::test::RleStreamBuilder;
using testing::Contains;
using testing::Not;
using testing::StartsWith;

// The step scheme with the late title stage and a link stage after it.
RewriteStep lateStep(int number, std::string_view target, RewriteStage titles, RewriteStage links) {
    // The mask leaves strokes out of the page read, so a stroke a test finds in the rewritten note
    // has come through the step's own stroke handling and not through readPage.
    RewriteStep step{
        .number = number,
        .targetVersion = target,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .stages = schemeStages(),
        .pageStages = schemePageStages(),
    };
    // The scheme's stage list must contain writeTitles, because the position found is written
    // through directly.
    const auto at = std::find(step.stages.begin(), step.stages.end(), writeTitles);
    *at = titles;
    // The title stage is swapped in before this insert, since inserting into a vector can
    // invalidate the iterator. The link stage then runs directly after the titles, with the rest
    // of the scheme's order unchanged.
    step.stages.insert(at + 1, links);
    return step;
}

// The rectangle of a whole page, through the current table (the cut of a page whose pixel
// values the old table gives as they are).
std::string cutOf(const std::string& page, const Rect& rect) {
    // Rows are appended without gaps, so the cut holds width times height pixels: the rectangle
    // 120,45,300,60 starts at byte 45 * kWholePageWidth + 120 and gives 300 * 60 = 18000 bytes
    // before encoding.
    std::string cut;
    for (int row = rect.y; row < rect.y + rect.height; ++row)
        cut += page.substr(static_cast<std::size_t>(row) * kWholePageWidth + static_cast<std::size_t>(rect.x),
                           static_cast<std::size_t>(rect.width));
    return referenceRleEncode(cut);
}

// Returns the first value under the key. An absent key gives an empty string, so comparing it with
// a style number fails the expectation and does not throw.
std::string valueOf(const ItemList& items, const std::string& key) {
    for (const auto& [itemKey, value] : items)
        if (itemKey == key) return value;
    return {};
}

// Builds the bytes of a title stroke whose kind text has the given number of fields. Fields 2 and
// 4 are filled in, so the count must be at least 5; the rest stay "none".
std::string titleStroke(std::size_t fields) {
    iw::test::StrokeFields stroke;
    stroke.trailType = 1048254;
    stroke.maxX = 20967;
    stroke.maxY = 15725;
    // The point, pressure, angle and draw-bit lists run in parallel, one entry for each point, so
    // they must keep the same length.
    stroke.points = {{1, 1}, {2, 2}};
    stroke.pressures = {1, 1};
    stroke.angles = {{0, 0}, {0, 0}};
    stroke.drawBits = {1, 1};
    std::vector<std::string> texts(fields, "none");
    texts[2] = "1048254";
    texts[4] = "120,45,300,60";
    // The wide text is stored as encodeKindFields wrote it. Any other count loses the last
    // character, so that the older text has no closing comma and the upgrade has to supply one.
    stroke.kindInfo = fields == kWideKindFields ? encodeKindFields(texts, fields) : [&texts] {
        std::string text = encodeKindFields(texts, texts.size());
        text.pop_back();
        return text;
    }();
    return iw::test::StrokeRecord(stroke).bytes();
}

// Members are initialised in declaration order, so folder must stay ahead of path, whose
// initialiser calls it.
class LateAnnotationStages : public testing::Test {
protected:
    iw::test::TempFolder folder;
    std::string path = folder.file("late.note");
    IwDataFile dataFile;
    IwCommon common;
};

// A 20220013 note: a whole-page title on page 3 (black 0x61 and old grey 0x63 inside its
// rectangle, black outside it), two outgoing links and an incoming one, and a title stroke of
// the older 10-field text.
OldNotePlan wholePageNote() {
    // The two touching blocks, each 150 wide, fill the 300 by 60 rectangle exactly, and the black
    // strip at the top lies outside it and must vanish in the cut. Pixel 0x30 is encoded as code
    // 0x63, which the old table reads as 0x9D; that is why the test expects 0x9D where this plan
    // says 0x30.
    const std::string title = referenceRleEncode(test::wholePageWith({{{120, 45, 150, 60}, '\x00'}, {{270, 45, 150, 60}, '\x30'},
                                                            {{0, 0, 100, 10}, '\x00'}}));
    const std::string link = referenceRleEncode(test::wholePageWith({{{100, 200, 50, 60}, '\x30'}}));
    OldNotePlan plan{.version = "IW_FILE_VER_20220013"};
    plan.titles = {OldTitle{.footerKey = "TITLE_000300450120", .rectOri = "120,45,300,60", .bitmap = title,
                            .rect = "120,45,300,60", .style = "1048254"}};
    // Both outgoing links share one bitmap and one rectangle and differ only in key and style, so
    // their cuts must come out equal. The incoming link is there to show that its footer entry
    // does not survive the step.
    plan.links = {OldLink{.footerKey = "LINKO_000102000100", .rect = "100,200,50,60", .style = "24000001", .bitmap = link},
                  OldLink{.footerKey = "LINKO_000202000100", .rect = "100,200,50,60", .style = "24000004", .bitmap = link},
                  OldLink{.footerKey = "LINKI_000100000000", .rect = "0,0,10,10", .bitmap = link}};
    plan.pages = {{.mainLayer = referenceRleEncode(std::string(kWholePagePixels, '\xFF')),
                   .strokes = {titleStroke(kNarrowKindFields)}}};
    return plan;
}

// Runs step 14 over the whole-page note and compares each stored bitmap with a cut computed here
// from plain pixels, so the expected bytes don't depend on the stage under test.
TEST_F(LateAnnotationStages, WholePageBitmapsAreCutToTheirRectanglesUnderNewKeys) {
    buildOldNote(wholePageNote()).file.writeFile(path);
    ASSERT_EQ(runRewriteStep(lateStep(14, "IW_FILE_VER_20230014", writeCutTitles, writeCutLinks), dataFile, common, path), 0);

    EXPECT_THAT(test::auditOffsets(path), testing::IsEmpty());
    const test::NoteSnapshot after = test::readNoteSnapshot(path);
    // The old key holds page, y and x in four digits each, and the new one adds height and width:
    // page 3 with the rectangle 120,45,300,60 gives 0003 0045 0120 0060 0300.
    EXPECT_THAT(after.footerKeys, Contains("TITLE_00030045012000600300"));
    EXPECT_THAT(after.footerKeys, Contains("LINKO_00010200010000600050"));
    EXPECT_THAT(after.footerKeys, Contains("LINKO_00020200010000600050"));
    EXPECT_THAT(after.footerKeys, Not(Contains(StartsWith("LINKI_"))));

    ASSERT_EQ(after.titles.size(), 1u);
    // Only the rectangle's two halves are rebuilt here. If the stage let the black strip at the
    // top of the page into the cut, the bytes would differ.
    const std::string expectedTitle =
        cutOf(test::wholePageWith({{{120, 45, 150, 60}, '\x00'}, {{270, 45, 150, 60}, '\x9D'}}), {120, 45, 300, 60});
    EXPECT_EQ(after.titles[0].data, expectedTitle);
    EXPECT_EQ(valueOf(after.titles[0].values, "TITLESTYLE"), "1048254");
    ASSERT_EQ(after.outgoingLinks.size(), 2u);
    const std::string expectedLink = cutOf(test::wholePageWith({{{100, 200, 50, 60}, '\x9D'}}), {100, 200, 50, 60});
    for (const test::AnnotationSnapshot& link : after.outgoingLinks) EXPECT_EQ(link.data, expectedLink);

    // The 10-field title stroke came through its version's stroke source widened.
    ASSERT_EQ(after.pages.size(), 1u);
    ASSERT_EQ(after.pages[0].strokes.size(), 1u);
    const TrailContainer& stroke = after.pages[0].strokes[0];
    // The note went in with kNarrowKindFields fields and no closing comma, so the wide count and
    // the comma together show that the text was rewritten and not copied.
    EXPECT_EQ(decodeKindFields(stroke.m_kindInfo).size(), kWideKindFields);
    EXPECT_EQ(stroke.m_kindInfo.back(), ',');
    EXPECT_EQ(stroke.m_points.size(), 2u);
}

// Each row spoils one property of an otherwise convertible note. The step must return 13 and leave
// the file byte for byte as it was, even though other stages of the scheme could have succeeded.
TEST_F(LateAnnotationStages, TitlesThatCannotBeCutFailTheStepAndLeaveTheNote) {
    struct Row {
        const char* name;
        std::string rect;
        bool withBitmap;
    };
    // The second row has good numbers in a bad place: 1300 + 300 = 1600 lies past the right edge
    // of the page. The last row leaves out the height.
    const Row rows[] = {{"no bitmap", "120,45,300,60", false},
                        {"outside the page", "1300,45,300,60", true},
                        {"width 0", "120,45,0,60", true},
                        {"three numbers", "120,45,300", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new plan for each row keeps one row's damage out of the next. Only rect is changed
        // while rectOri keeps its good value, so a stage that cut by rectOri would not fail here.
        OldNotePlan plan = wholePageNote();
        plan.titles[0].rect = row.rect;
        if (!row.withBitmap) plan.titles[0].bitmap.clear();
        const std::string bytes = buildOldNote(plan).file.bytes();
        iw::test::writeFileBytes(path, bytes);
        // The rows don't share a data file, so nothing a failed step leaves in it can affect the
        // next row's result.
        IwDataFile freshFile;
        EXPECT_EQ(runRewriteStep(lateStep(14, "IW_FILE_VER_20230014", writeCutTitles, writeCutLinks), freshFile, common,
                                 path),
                  13);
        EXPECT_EQ(iw::test::readFileBytes(path), bytes);
    }
}

// Step 15 replaces codes inside the encoded bitmap. The first byte of a pair changes (0x63 to
// 0x9D, 0x67 to 0x9E, 0x64 to 0xC9, 0x68 to 0xCA), the count byte carries over, and 0x62 shows
// that other codes are left alone.
TEST_F(LateAnnotationStages, OldGreyCodesBecomeGreyValuesExceptInLinkStyle24) {
    const std::string pairs = RleStreamBuilder().pair(0x63, 5).pair(0x67, 0x80).pair(0x64, 2).pair(0x68, 0).pair(0x62, 7).bytes();
    const std::string recoded =
        RleStreamBuilder().pair(0x9D, 5).pair(0x9E, 0x80).pair(0xC9, 2).pair(0xCA, 0).pair(0x62, 7).bytes();
    OldNotePlan plan{.version = "IW_FILE_VER_20230014"};
    // The position digits in these old keys disagree with the rectangles on purpose: the new keys
    // must take y and x from the rectangle and only the page from the old key.
    plan.titles = {OldTitle{.footerKey = "TITLE_000300450120006003", .bitmap = pairs, .rect = "12,345,100,40",
                            .style = "1048254"},
                   OldTitle{.footerKey = "TITLE_000400450120006003", .bitmap = pairs, .rect = "1,2,3,4", .style = "1080000"}};
    plan.links = {OldLink{.footerKey = "LINKO_0012aaaa", .rect = "-5,20,30,40", .style = "24000001", .bitmap = pairs},
                  OldLink{.footerKey = "LINKO_0013aaaa", .rect = "1,2,3,4", .style = "24000004", .bitmap = pairs},
                  OldLink{.footerKey = "LINKO_0014aaaa", .rect = "1,2,3,4", .style = "24000004"},
                  OldLink{.footerKey = "LINKI_0001aaaa", .bitmap = pairs}};
    plan.pages = {{}};
    buildOldNote(plan).file.writeFile(path);
    ASSERT_EQ(runRewriteStep(lateStep(15, "IW_FILE_VER_20230015", writeRecodedTitles, writeRecodedLinks), dataFile,
                             common, path),
              0);

    EXPECT_THAT(test::auditOffsets(path), testing::IsEmpty());
    const test::NoteSnapshot after = test::readNoteSnapshot(path);
    // Page 3 with the rectangle 12,345,100,40 gives 0003 0345 0012. Title keys of this version end
    // there, without height and width.
    EXPECT_THAT(after.footerKeys, Contains("TITLE_000303450012"));
    EXPECT_THAT(after.footerKeys, Contains("TITLE_000400020001"));
    // Link keys do carry height and width. The rectangle -5,20,30,40 has a negative x, which is
    // written as 0000, giving 0012 0020 0000 0040 0030.
    EXPECT_THAT(after.footerKeys, Contains("LINKO_00120020000000400030"));
    EXPECT_THAT(after.footerKeys, Not(Contains(StartsWith("LINKI_"))));
    ASSERT_EQ(after.titles.size(), 2u);
    EXPECT_EQ(after.titles[0].data, recoded);
    // The second to fourth digits of the style hold a grey value and are recoded like the bitmap:
    // 048 becomes 157 (0x9D) and 080 becomes 201 (0xC9), while the digits around them stay.
    EXPECT_EQ(valueOf(after.titles[0].values, "TITLESTYLE"), "1157254");
    EXPECT_EQ(valueOf(after.titles[1].values, "TITLESTYLE"), "1201000");
    ASSERT_EQ(after.outgoingLinks.size(), 3u);
    EXPECT_EQ(after.outgoingLinks[0].data, pairs);  // style 24: byte for byte
    EXPECT_EQ(after.outgoingLinks[1].data, recoded);
    EXPECT_TRUE(after.outgoingLinks[2].data.empty());  // no bitmap, and the audit saw no stale offset
}

}  // namespace
}  // namespace notecore
