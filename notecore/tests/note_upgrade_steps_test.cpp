// Upgrade steps 1 and 2 end to end on builder-made notes of the three oldest stroke layouts,
// and every way a step can fail without touching the note.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_1_2.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/temp_folder.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace notecore {
namespace {

using iw::test::StrokeBlockForm;
using iw::test::StrokeLayout;
using iw::test::TempFolder;
using test::kBlack;
using test::kFiveStar;
using test::kOther;
using test::kSecondPage;
using test::kWhiteOver;
using test::threePageNote;
using testing::ElementsAre;
using testing::IsEmpty;

// Takes the FIVESTAR values out of a page snapshot, which steps 1 and 2 make anew.
std::vector<std::string> takeFiveStars(test::PageSnapshot& page) {
    std::vector<std::string> values;
    // The predicate does two jobs: erase_if asks it once for each item, so a value is copied into
    // the result by the same call that marks its item for removal.
    std::erase_if(page.values, [&values](const auto& item) {
        if (item.first != "FIVESTAR") return false;
        values.push_back(item.second);
        return true;
    });
    return values;
}

// The built notes carry a stroke's id in pageNum, so this list tells which strokes are left and in
// what order.
std::vector<std::int32_t> idsOf(const TrailList& trails) {
    std::vector<std::int32_t> ids;
    for (const TrailContainer& trail : trails) ids.push_back(trail.pageNum);
    return ids;
}

using Step = std::int32_t (*)(IwDataFile&, IwCommon&, std::string);

// One row of the table: what to build, which step to run on it, and what page 1 must hold
// afterwards. Version, layout, form and step have to be chosen to fit each other, as the test
// passes them on without checking.
struct LayoutCase {
    std::string name;
    std::string version;
    StrokeLayout layout;
    StrokeBlockForm form;
    Step step;
    std::vector<std::int32_t> page1Ids;  // written by hand from the layout's passes
    // As stored; the 0001 layout stores none, so its strokes are numbered as new ones.
    std::vector<std::int32_t> page1Numbers;
    // Compared only for strokes whose id is kFiveStar; the Layout0002 row expects no such stroke,
    // so its 7 takes no part in the result.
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
    // Read before the step runs, because the step rewrites the note under the same path. It is not
    // const, since the parts a step forms anew are taken out or replaced before the comparison.
    test::NoteSnapshot before = test::readNoteSnapshot(path);
    ASSERT_EQ(before.pages.size(), 3u);
    // Reading the old note already gives the ids that the layout's passes leave, so one list
    // serves both before and after the step.
    EXPECT_EQ(idsOf(before.pages[0].strokes), c.page1Ids);

    IwDataFile dataFile;
    IwCommon common;
    ASSERT_EQ(c.step(dataFile, common, path), 0);

    EXPECT_EQ(readFileVersion(path.c_str()), kStepOneTwoTarget);
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), kStepOneTwoTarget));
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    // The step must also leave no strokes behind in the state object the caller handed in.
    EXPECT_TRUE(common.trails.empty());

    test::NoteSnapshot after = test::readNoteSnapshot(path);
    EXPECT_THAT(after.footerKeys,
                ElementsAre("PAGE1", "PAGE2", "PAGE3", "TITLE_000100150005", "TITLE_000212000040", "KEYWORD_00010010",
                            "KEYWORD_00030250", "FILE_FEATURE", "STYLE_style_dots", "STYLE_style_white"));
    ASSERT_EQ(after.keywords.size(), 2u);
    // The length 7 is needed: built from the literal alone, the string would end at the zero byte
    // and hold just "abc".
    EXPECT_EQ(after.keywords[0].data, std::string("abc\0def", 7));
    ASSERT_EQ(after.pages.size(), 3u);
    EXPECT_EQ(takeFiveStars(after.pages[0]), c.fiveStars);
    // Here the values are thrown away; taking them out of both snapshots keeps old and new entries
    // from being compared below.
    takeFiveStars(before.pages[0]);
    before.footerKeys = after.footerKeys;  // formed anew, checked above
    // Page 1 has already given up its values, so this limits pages 2 and 3 to one each, and strips
    // it from the new snapshot in time for the comparison.
    for (test::PageSnapshot& page : after.pages) EXPECT_TRUE(takeFiveStars(page).size() <= 1);
    test::expectSameContent(before, after);

    const TrailList& strokes = after.pages[0].strokes;
    // Asserted again on the new strokes, so the numbers and thicknesses below are matched against
    // the right ids.
    ASSERT_EQ(idsOf(strokes), c.page1Ids);
    std::vector<std::int32_t> numbers;
    for (const TrailContainer& stroke : strokes) numbers.push_back(stroke.m_trailNumInPage);
    EXPECT_EQ(numbers, c.page1Numbers);
    for (std::size_t index = 0; index < strokes.size(); ++index) {
        if (strokes[index].pageNum == kFiveStar) {
            EXPECT_EQ(strokes[index].m_thickness, c.fiveStarThickness);
        }
    }
    EXPECT_EQ(idsOf(after.pages[1].strokes), std::vector<std::int32_t>{kSecondPage});
    EXPECT_TRUE(after.pages[2].strokes.empty());
}

// The rows differ in what happens to numbers: Layout0001 gives its two strokes 1 and 2, while
// Layout0002 keeps the stored 40 of its one stroke and Layout016 keeps 10 to 40. Only Layout0001
// changes the five-star thickness, to 100.
INSTANTIATE_TEST_SUITE_P(
    OldestLayouts, UpgradeStepEndToEnd,
    testing::Values(LayoutCase{"Layout0001", "IW_FILE_VER_20200001", StrokeLayout::Layout0001,
                               StrokeBlockForm::CountFirst, updateFile1, {kFiveStar, kOther}, {1, 2}, 100, {kStarEntry}},
                    LayoutCase{"Layout0002", "IW_FILE_VER_20200002", StrokeLayout::Layout0002,
                               StrokeBlockForm::CountFirst, updateFile1, {kOther}, {40}, 7, {}},
                    LayoutCase{"Layout016", "IW_FILE_VER_20200003", StrokeLayout::Layout016,
                               StrokeBlockForm::LengthFirst, updateFile2, {kBlack, kWhiteOver, kFiveStar, kOther},
                               {10, 20, 30, 40}, 7, {kStarEntry}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// An original rectangle of one field ("none") still gives the entry a key: the missing second
// field is written "0000", the first as it stands.
TEST(UpgradeStepKeys, RectangleWithoutSecondFieldKeepsTheEntry) {
    const TempFolder folder;
    const std::string path = folder.file("old.note");
    auto plan = threePageNote("IW_FILE_VER_20200001", StrokeLayout::Layout0001, StrokeBlockForm::CountFirst);
    // Index 1 is the second entry of each kind. The title lies on page 2, so its key is 0002, then
    // 0000 for the second field, then "none". The keyword key uses the second field alone, which
    // gives 0003 and 0000.
    plan.keywords[1].rectOri = "none";
    plan.titles[1].rectOri = "none";
    buildOldNote(plan).file.writeFile(path);
    IwDataFile dataFile;
    IwCommon common;
    ASSERT_EQ(updateFile1(dataFile, common, path), 0);
    const test::NoteSnapshot after = test::readNoteSnapshot(path);
    EXPECT_THAT(after.footerKeys, testing::IsSupersetOf({"TITLE_00020000none", "KEYWORD_00030000"}));
    EXPECT_EQ(after.keywords.size(), 2u);
    EXPECT_EQ(after.titles.size(), 2u);
}

}  // namespace
}  // namespace notecore
