// Upgrade steps 1 and 2 end to end on builder-made notes of the three oldest stroke layouts,
// and every way a step can fail without touching the note.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_1_2.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/old_note.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"
#include "open_descriptors.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "system_call_seam.h"

#include <fcntl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace notecore {
namespace {

using iw::test::OldNoteSpec;
using iw::test::OldPage;
using iw::test::OldStyle;
using iw::test::RleStreamBuilder;
using iw::test::StrokeBlockForm;
using iw::test::StrokeFields;
using iw::test::StrokeLayout;
using iw::test::StrokeRecord;
using iw::test::TempFolder;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint64_t kPagePixels = 1404ull * 1872ull;

std::string layerBitmap(std::uint64_t inkAt) {
    return RleStreamBuilder().run(0xFF, inkAt).run(0x00, 40).run(0xFF, kPagePixels - inkAt - 40).bytes();
}

// Strokes named by pageNum, which every layout stores and no pass changes.
StrokeFields stroke(std::int32_t id, std::vector<std::array<std::int32_t, 2>> points, std::int32_t colour = 0) {
    StrokeFields fields;
    fields.pageNum = id;
    fields.penType = 1;
    fields.penColor = colour;
    fields.thickness = 7;
    fields.points = std::move(points);
    for (std::size_t index = 0; index < fields.points.size(); ++index) {
        fields.pressures.push_back(100);
        fields.angles.push_back({0, 0});
        fields.drawBits.push_back(1);
    }
    return fields;
}

constexpr std::int32_t kBlack = 1, kWhiteOver = 2, kFiveStar = 3, kOther = 4, kSecondPage = 5;
const std::vector<std::array<std::int32_t, 2>> kPath = {{100, 100}, {150, 120}, {200, 140}};
const std::vector<std::array<std::int32_t, 2>> kStar = {{10, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21}};

std::vector<std::string> page1Records(StrokeLayout layout) {
    StrokeFields fiveStar = stroke(kFiveStar, kStar);
    fiveStar.predictName = "fiveStarsSignal";
    return {StrokeRecord(stroke(kBlack, kPath), layout).bytes(),
            StrokeRecord(stroke(kWhiteOver, kPath, 255), layout).bytes(), StrokeRecord(fiveStar, layout).bytes(),
            StrokeRecord(stroke(kOther, {{300, 300}, {310, 320}}), layout).bytes()};
}

// Three pages with MAINLAYER, LAYER1 and BGLAYER. Page 2's LAYER1 has no bitmap; page 3 has no
// strokes and a style the note does not store, so its BGLAYER has a bitmap of its own.
OldNoteSpec threePageNote(std::string version, StrokeLayout layout, StrokeBlockForm form) {
    OldNoteSpec spec{.version = std::move(version), .strokeForm = form};
    spec.keywords = {{"KEYWORD_00010001", "0,10,20,30", std::string("abc\0def", 7)},
                     {"KEYWORD_00030002", "5,250,10,10", "second"}};
    spec.titles = {{"TITLE_000100010001", "5,15,25,35", layerBitmap(700)},
                   {"TITLE_000200020002", "40,1200,10,10", layerBitmap(800)}};
    spec.styles = {{"STYLE_style_white", layerBitmap(5000)}, {"STYLE_style_dots", layerBitmap(9000)}};
    spec.pages.push_back({.mainLayer = layerBitmap(100), .layer1 = layerBitmap(200), .bgLayer = "",
                          .strokes = page1Records(layout), .fiveStars = {"0,0,0,0,0,0,0,0,0,0,1"}});
    spec.pages.push_back({.mainLayer = layerBitmap(300), .layer1 = "", .bgLayer = "",
                          .strokes = {StrokeRecord(stroke(kSecondPage, {{1, 2}, {3, 4}}), layout).bytes()}});
    spec.pages.push_back({.pageStyle = "style_grid", .mainLayer = layerBitmap(400), .layer1 = layerBitmap(500),
                          .bgLayer = layerBitmap(600), .extraItems = {{"ORIENTATION", "1090"}}});
    return spec;
}

// Takes the FIVESTAR values out of a page snapshot, which steps 1 and 2 make anew.
std::vector<std::string> takeFiveStars(test::PageSnapshot& page) {
    std::vector<std::string> values;
    std::erase_if(page.values, [&values](const auto& item) {
        if (item.first != "FIVESTAR") return false;
        values.push_back(item.second);
        return true;
    });
    return values;
}

std::vector<std::int32_t> idsOf(const TrailList& trails) {
    std::vector<std::int32_t> ids;
    for (const TrailContainer& trail : trails) ids.push_back(trail.pageNum);
    return ids;
}

using Step = std::int32_t (*)(IwDataFile&, IwCommon&, std::string);

struct LayoutCase {
    std::string name;
    std::string version;
    StrokeLayout layout;
    StrokeBlockForm form;
    Step step;
    std::vector<std::int32_t> page1Ids;  // written by hand from the layout's passes
    std::int32_t fiveStarThickness;
    std::vector<std::string> fiveStars;
};

const std::string kStarEntry = "10,11,12,13,14,15,16,17,18,19,1";

class UpgradeStepEndToEnd : public testing::TestWithParam<LayoutCase> {};

TEST_P(UpgradeStepEndToEnd, RewritesEveryBlockInThe20200007Layout) {
    const LayoutCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.file("old.note");
    buildOldNote(threePageNote(c.version, c.layout, c.form)).file.writeFile(path);
    test::NoteSnapshot before = test::readNoteSnapshot(path);
    ASSERT_EQ(before.pages.size(), 3u);
    EXPECT_EQ(idsOf(before.pages[0].strokes), c.page1Ids);

    IwDataFile dataFile;
    IwCommon common;
    ASSERT_EQ(c.step(dataFile, common, path), 0);

    EXPECT_EQ(readFileVersion(path.c_str()), kStepOneTwoTarget);
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), kStepOneTwoTarget));
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    EXPECT_TRUE(common.trails.empty());

    test::NoteSnapshot after = test::readNoteSnapshot(path);
    EXPECT_THAT(after.footerKeys,
                ElementsAre("PAGE1", "PAGE2", "PAGE3", "TITLE_000100150005", "TITLE_000212000040", "KEYWORD_00010010",
                            "KEYWORD_00030250", "FILE_FEATURE", "STYLE_style_dots", "STYLE_style_white"));
    ASSERT_EQ(after.keywords.size(), 2u);
    EXPECT_EQ(after.keywords[0].data, std::string("abc\0def", 7));
    ASSERT_EQ(after.pages.size(), 3u);
    EXPECT_EQ(takeFiveStars(after.pages[0]), c.fiveStars);
    takeFiveStars(before.pages[0]);
    before.footerKeys = after.footerKeys;  // formed anew, checked above
    test::numberStrokesInPageOrder(before);
    for (test::PageSnapshot& page : after.pages) EXPECT_TRUE(takeFiveStars(page).size() <= 1);
    test::expectSameContent(before, after);

    const TrailList& strokes = after.pages[0].strokes;
    ASSERT_EQ(idsOf(strokes), c.page1Ids);
    for (std::size_t index = 0; index < strokes.size(); ++index) {
        EXPECT_EQ(strokes[index].m_trailNumInPage, static_cast<std::int32_t>(index));
        if (strokes[index].pageNum == kFiveStar) {
            EXPECT_EQ(strokes[index].m_thickness, c.fiveStarThickness);
        }
    }
    EXPECT_EQ(idsOf(after.pages[1].strokes), std::vector<std::int32_t>{kSecondPage});
    EXPECT_TRUE(after.pages[2].strokes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    OldestLayouts, UpgradeStepEndToEnd,
    testing::Values(LayoutCase{"Layout0001", "IW_FILE_VER_20200001", StrokeLayout::Layout0001,
                               StrokeBlockForm::CountFirst, updateFile1, {kFiveStar, kOther}, 100, {kStarEntry}},
                    LayoutCase{"Layout0002", "IW_FILE_VER_20200002", StrokeLayout::Layout0002,
                               StrokeBlockForm::CountFirst, updateFile1, {kOther}, 7, {}},
                    LayoutCase{"Layout016", "IW_FILE_VER_20200003", StrokeLayout::Layout016,
                               StrokeBlockForm::LengthFirst, updateFile2, {kBlack, kWhiteOver, kFiveStar, kOther}, 7,
                               {kStarEntry}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace notecore
