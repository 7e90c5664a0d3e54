// The mark chain end to end: builder-made marks of the oldest versions reach the chain's last
// version one step at a time through the chain's rows, and after every step the mark is sound
// at its new version, keeps its MAINLAYER bitmaps and keywords byte for byte, carries the
// strokes each step is to give it, and every offset names a block of its own.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/iwdatafile/layer_regrouping.h"
#include "IwProcess/IwFileProcess/iwdatafile/stroke_sources.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "mark_chain.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace notecore {
namespace {

using iw::test::TempFolder;
using test::kBlack;
using test::kFiveStar;
using test::kOther;
using test::kWhiteOver;
using test::StrokeBlockForm;
using test::StrokeLayout;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// Uses pageNum as the identity of a stroke, which is how the tests compare lists such as kBlack,
// kFiveStar, kOther without looking at the points.
std::vector<std::int32_t> idsOf(const TrailList& trails) {
    std::vector<std::int32_t> ids;
    for (const TrailContainer& trail : trails) ids.push_back(trail.pageNum);
    return ids;
}

// Flattens all pages into one list in page order. A page without a main layer would shorten the
// list and shift the later entries, so the caller first checks that the source gives three.
std::vector<std::vector<unsigned char>> mainLayerBitmaps(const test::NoteSnapshot& snapshot) {
    std::vector<std::vector<unsigned char>> bitmaps;
    for (const test::PageSnapshot& page : snapshot.pages) {
        for (const test::LayerSnapshot& layer : page.layers) {
            if (layer.key == "MAINLAYER") bitmaps.push_back(layer.bitmap);
        }
    }
    return bitmaps;
}

std::vector<std::string> layerKeysOf(const test::PageSnapshot& page) {
    std::vector<std::string> keys;
    for (const test::LayerSnapshot& layer : page.layers) keys.push_back(layer.key);
    return keys;
}

// Keeps duplicates and their order, so a check with ElementsAre also proves that the key occurs
// exactly as often as expected.
std::vector<std::string> valuesOf(const ItemList& items, std::string_view key) {
    std::vector<std::string> values;
    for (const auto& [itemKey, value] : items) {
        if (itemKey == key) values.push_back(value);
    }
    return values;
}

// Gives words instead of an offset when the footer cannot be read or lacks the key, so a failed
// comparison shows the reason. With duplicate keys the first one counts.
std::string footerValue(const std::string& path, const std::string& key) {
    IwDataFile dataFile;
    IwFileIndexModule index;
    if (!dataFile.init_datafile(path) || dataFile.fileLoad().fetchIndex(index) != 0) return "unreadable";
    for (const IwFileIndexItem& item : index.items()) {
        if (item.key == key) return std::to_string(item.offset);
    }
    return "missing";
}

// Every page's strokes as the step wrote them, decoded with no loader's conversion.
std::vector<TrailList> writtenStrokes(const std::string& path, std::size_t pageCount) {
    // Sized up front so that page n always lands in slot n - 1; a page that cannot be read still
    // keeps its place, and the later ones do not move.
    std::vector<TrailList> pages(pageCount);
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) ADD_FAILURE() << "cannot bind " << path;
    for (std::size_t number = 1; number <= pageCount; ++number) {
        IwPageFeature page;
        std::int32_t count = 0;
        // The strokes are masked out of the page read because they are decoded separately from the
        // offset in m_totalpath. That second call happens only if the page itself was read.
        if (dataFile.fileLoad().fetchPageFeature(page, static_cast<int>(number), PageFeatureMask::allButStrokes()) != 0 ||
            loadCurrentTotalPath(path, page.m_totalpath, pages[number - 1], count) != 0)
            ADD_FAILURE() << "strokes of page " << number << " not read";
    }
    return pages;
}

// The strokes a step is to write on each page, from those it reads (through the stroke source
// of the mark's version).
void applyStepToStrokes(std::string_view step, std::vector<TrailList>& pages) {
    // Just two steps change strokes: updateFileForMark7 regroups them by layer and updateMark15
    // converts their colours. For other steps the lists pass unchanged, which is itself the
    // expectation.
    for (TrailList& strokes : pages) {
        if (step == "updateFileForMark7") {
            // A new IwCommon for each page keeps the regrouping apart from the other pages and
            // from the one the real steps share.
            IwCommon common;
            ASSERT_TRUE(regroupStrokesByLayer(common, strokes));
        }
        if (step == "updateMark15") {
            for (TrailContainer& trail : strokes) upgradeTrailColor(trail);
        }
    }
}

// Each case starts the chain at another old version. In the three Layout016 cases page 1 is read
// as kBlack, kWhiteOver, kFiveStar, kOther, and regrouping leaves it without kWhiteOver; the
// Layout0002 case has kOther alone before and after.
struct SourceCase {
    std::string name;
    std::string version;
    StrokeLayout layout;
    StrokeBlockForm form;
    std::string firstStep;
    std::vector<std::int32_t> page1Ids;       // as the loader of the layout gives them
    std::vector<std::int32_t> regroupedIds;   // from 20210010 on
    bool keepsFiveStarEntries;
    friend void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }
};

// Adds nothing of its own; TEST_P needs a fixture that names the parameter type.
class MarkChain : public testing::TestWithParam<SourceCase> {};

TEST_P(MarkChain, EveryStepKeepsBitmapsKeywordsAndStrokes) {
    const SourceCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.file("page.mark");
    const std::string backup = folder.file("backup/page.mark");
    buildOldNote(test::threePageMark(c.version, c.layout, c.form)).file.writeFile(path);
    // Has to be read before the first step, because the steps rewrite the file under the same
    // path. Bitmaps and data blocks are compared with this state after every step, not just with
    // the previous one.
    const test::NoteSnapshot source = test::readNoteSnapshot(path);
    ASSERT_EQ(source.pages.size(), 3u);
    ASSERT_EQ(idsOf(source.pages[0].strokes), c.page1Ids);
    // Comparing as text works because the versions share prefix and length: 20200003 sorts below
    // 20200005 and must have no data blocks, while 20200005 itself must have some.
    ASSERT_EQ(source.pages[0].dataBlocks.empty(), c.version < "IW_FILE_VER_20200005");
    const auto bitmaps = mainLayerBitmaps(source);
    ASSERT_EQ(bitmaps.size(), 3u);
    std::vector<TrailList> expected;
    for (const test::PageSnapshot& page : source.pages) expected.push_back(page.strokes);

    std::vector<TrailList> written;
    IwCommon common;
    std::vector<std::string> steps;
    // The file's own version picks the next row, and the loop ends when there is none. The two
    // ASSERTs on result and target version also keep it from going round forever if a step leaves
    // the version unchanged.
    while (const test::MarkChainRow* row = test::markRowFor(readFileVersion(path.c_str()))) {
        SCOPED_TRACE(std::string(row->step));
        steps.emplace_back(row->step);
        ASSERT_EQ(test::runMarkStep(*row, common, path, backup), 0);
        ASSERT_EQ(readFileVersion(path.c_str()), row->target);
        EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), row->target));
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
        // The same IwCommon goes into every step, so strokes left in it could reach the next one.
        EXPECT_TRUE(common.trails.empty());

        const test::NoteSnapshot after = test::readNoteSnapshot(path);
        ASSERT_EQ(after.pages.size(), 3u);
        EXPECT_EQ(mainLayerBitmaps(after), bitmaps);
        for (std::size_t page = 0; page < after.pages.size(); ++page) {
            EXPECT_THAT(layerKeysOf(after.pages[page]), ElementsAre("MAINLAYER"));
            // Recognition, external-link and id-table blocks are carried until the last step.
            if (row->target == test::kMarkChainEnd) {
                EXPECT_THAT(after.pages[page].dataBlocks, IsEmpty());
            } else {
                EXPECT_EQ(after.pages[page].dataBlocks, source.pages[page].dataBlocks);
            }
        }
        // Must hold before keywords[1] is read.
        ASSERT_EQ(after.keywords.size(), 2u);
        // The explicit length 5 is needed because the text contains a zero byte; without it the
        // string would end after "ab".
        EXPECT_EQ(after.keywords[1].data, std::string("ab\0cd", 5));  // page 3's, after page 1's
        EXPECT_EQ(footerValue(path, "FILE_FEATURE"), "24");

        // An in-place step must leave the stored strokes exactly as the step before wrote them, so
        // the raw lists of the previous round are the expectation. These are empty at the start,
        // so such a step cannot come first. For the others, the expectation is what the step
        // reads, changed as that step changes it.
        if (row->inPlace) expected = written;
        else applyStepToStrokes(row->step, expected);
        written = writtenStrokes(path, after.pages.size());
        for (std::size_t page = 0; page < expected.size(); ++page) {
            EXPECT_TRUE(written[page] == expected[page]) << "page " << page + 1;
            // Replaced only after the comparison. The snapshot reads through the loader of the new
            // version, as the next step will, whereas written holds the strokes without that
            // loader's conversion.
            expected[page] = after.pages[page].strokes;  // as the next step reads them
        }
        // All four cases reach this version with their first step, so here the differences between
        // those steps show: the FIVESTAR value survives only when starting from 20200006.
        if (row->target == "IW_FILE_VER_20200007") {
            EXPECT_THAT(after.footerKeys, IsSupersetOf({"KEYWORD_00030045", "TITLE_001202300010"}));
            const auto fiveStars = valuesOf(after.pages[0].values, "FIVESTAR");
            if (c.keepsFiveStarEntries) {
                EXPECT_THAT(fiveStars, ElementsAre("1,2,3,4,5,6,7,8,9,10,1"));
            } else {
                EXPECT_THAT(fiveStars, IsEmpty());
            }
        }
        if (row->target == "IW_FILE_VER_20210009") {
            EXPECT_THAT(after.footerKeys, Contains("TITLE_000703400012"));
        }
        // This is the version updateFileForMark7 leaves, so the regrouping is checked here against
        // fixed ids as well; the comparison above uses regroupStrokesByLayer itself and could not
        // reveal a change in that function.
        if (row->target == "IW_FILE_VER_20210010") {
            EXPECT_EQ(idsOf(after.pages[0].strokes), c.regroupedIds);
        }
        // The last step removes every title key but keeps DIRTY, and sets HORIZONTAL_CHECK.
        if (row->target == test::kMarkChainEnd) {
            EXPECT_EQ(after.feature.HORIZONTAL_CHECK, 1);
            EXPECT_THAT(after.footerKeys, Not(Contains(testing::StartsWith("TITLE_"))));
            EXPECT_THAT(after.footerKeys, Contains("DIRTY"));
        }
    }
    // The loop also ends at a version that has no row, so it must be checked that it ended at the
    // last one.
    EXPECT_EQ(readFileVersion(path.c_str()), test::kMarkChainEnd);
    // Whichever of the four first steps is taken, the same seven follow, because each of the four
    // leads straight to 20200007.
    EXPECT_THAT(steps, ElementsAre(c.firstStep, "updateFileForMark5", "updateFileForMark6", "updateFileForMark7",
                                   "updateFileForMark8", "updateFileForMark9", "updateMark14", "updateMark15"));
}

INSTANTIATE_TEST_SUITE_P(
    OldestVersions, MarkChain,
    testing::Values(SourceCase{"V20200002", "IW_FILE_VER_20200002", StrokeLayout::Layout0002,
                               StrokeBlockForm::CountFirst, "updateFileForMark1", {kOther}, {kOther}, false},
                    SourceCase{"V20200003", "IW_FILE_VER_20200003", StrokeLayout::Layout016,
                               StrokeBlockForm::LengthFirst, "updateFileForMark2",
                               {kBlack, kWhiteOver, kFiveStar, kOther}, {kBlack, kFiveStar, kOther}, false},
                    SourceCase{"V20200005", "IW_FILE_VER_20200005", StrokeLayout::Layout016,
                               StrokeBlockForm::LengthFirst, "updateFileForMark3",
                               {kBlack, kWhiteOver, kFiveStar, kOther}, {kBlack, kFiveStar, kOther}, false},
                    SourceCase{"V20200006", "IW_FILE_VER_20200006", StrokeLayout::Layout016,
                               StrokeBlockForm::LengthFirst, "updateFileForMark4",
                               {kBlack, kWhiteOver, kFiveStar, kOther}, {kBlack, kFiveStar, kOther}, true}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// A version between two accepted ones can still have no row: 20200003 and 20200005 are taken,
// 20200004 is not.
TEST(MarkChainRows, A20200004MarkIsRefusedAndLeftAlone) {
    const TempFolder folder;
    const std::string path = folder.file("page.mark");
    buildOldNote(test::threePageMark("IW_FILE_VER_20200004", StrokeLayout::Layout016, StrokeBlockForm::LengthFirst))
        .file.writeFile(path);
    const std::string before = iw::test::readFileBytes(path);
    EXPECT_EQ(test::markRowFor(readFileVersion(path.c_str())), nullptr);
    EXPECT_EQ(iw::test::readFileBytes(path), before);
    // Versions older than 20200002 go to the first step, and so does the shortened text ending in
    // 2020, so the lookup does not depend on an exact match there.
    EXPECT_EQ(test::markRowFor("IW_FILE_VER_20200001")->step, "updateFileForMark1");
    EXPECT_EQ(test::markRowFor("IW_FILE_VER_2020")->step, "updateFileForMark1");
    // One version later than the 20220011 that updateFileForMark9 takes, and already a different
    // step.
    EXPECT_EQ(test::markRowFor("IW_FILE_VER_20220012")->step, "updateNoteAndMark9");
    // The null for the last version is what ends the loop of the chain test.
    EXPECT_EQ(test::markRowFor(test::kMarkChainEnd), nullptr);
}

}  // namespace
}  // namespace notecore
