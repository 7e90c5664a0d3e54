// What single mark steps do beyond the chain's common path: main layers without bitmap or
// without block, keys the old footer leaves short, the title count and the stop of the later
// members, the new identities of 20220013 marks, and the 20230015 mark page.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/iwdatafile/mark_rewrite_steps.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark15.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "image_fill.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_iw/context_registry.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "system_call_seam.h"
#include "upgrade_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::OldTitle;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using test::isFilledWith;
using test::StrokeBlockForm;
using test::StrokeLayout;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

// Builds the three-page plan with the Current stroke layout and length-first blocks whatever the
// version text says. It therefore fits only versions that store strokes this way; the callers here
// pass 20200007 or later, and the 20200005 case builds its own Layout016 plan instead.
test::OldNotePlan currentMark(const std::string& version) {
    return test::threePageMark(version, StrokeLayout::Current, StrokeBlockForm::LengthFirst);
}

// Opens the file through an IwDataFile of its own, so the result shows what is on disk and not
// what a step still holds in memory. Order and duplicate keys are kept, which the ElementsAre and
// count checks rely on. The function returns a value, so it cannot use ASSERT; an unreadable
// footer records a failure and gives an empty list.
ItemList footerOf(const std::string& path) {
    IwDataFile dataFile;
    IwFileIndexModule index;
    ItemList items;
    if (!dataFile.init_datafile(path) || dataFile.fileLoad().fetchIndex(index) != 0) {
        ADD_FAILURE() << "footer of " << path << " not read";
        return items;
    }
    for (const IwFileIndexItem& item : index.items()) items.emplace_back(item.key, std::to_string(item.offset));
    return items;
}

// Drops the offsets, which shift with block sizes, so that a test can compare the order and
// presence of keys alone.
std::vector<std::string> keysOf(const ItemList& items) {
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(item.first);
    return keys;
}

// The number is the one in the footer key, not the position: 17 finds PAGE17 even when it is the
// second page. The mask leaves the strokes out, so nothing about them can be checked on the
// result. A failed read is recorded but the test goes on with the page as it stands.
IwPageFeature pageOf(const std::string& path, int number) {
    IwDataFile dataFile;
    IwPageFeature page;
    if (!dataFile.init_datafile(path) ||
        dataFile.fileLoad().fetchPageFeature(page, number, PageFeatureMask::allButStrokes()) != 0)
        ADD_FAILURE() << "page " << number << " of " << path << " not read";
    return page;
}

IwFileFeature featureOf(const std::string& path) {
    IwDataFile dataFile;
    IwFileFeature feature;
    if (!dataFile.init_datafile(path) || dataFile.fileLoad().fetchFileFeature(feature) != 0)
        ADD_FAILURE() << "FILE_FEATURE of " << path << " not read";
    return feature;
}

// Each test writes a mark from a plan, runs one step on it and compares the file with the bytes
// kept in original. The same IwCommon serves all runs of a test, so a stop flag can still be
// examined after the run has returned.
class MarkStepCase : public testing::Test {
protected:
    // Reads the file back after building it, so original is the baseline for the tests that expect
    // an untouched mark. A second call replaces both the mark and the baseline, even after the
    // first mark has been upgraded.
    void write(const test::OldNotePlan& plan) {
        buildOldNote(plan).file.writeFile(mark);
        original = readFileBytes(mark);
    }
    // Takes the step as a parameter so that a test can first change its own copy, for instance its
    // title reader or its page stages. The data file is new for each run; only common and the
    // files on disk carry over.
    std::int32_t run(const RewriteStep& step) {
        IwDataFile dataFile;
        return runRewriteStep(step, dataFile, common, mark, backup);
    }

    // Must stay ahead of mark and backup: members are initialised in declaration order, and both
    // paths are asked of this folder.
    TempFolder folder;
    const std::string mark = folder.file("page.mark");
    const std::string backup = folder.file("backup/page.mark");
    std::string original;
    IwCommon common;
};

// Page 2's main layer has no bitmap, page 3 has none at all: the first keeps a layer block
// naming no bitmap block, the second no layer block; 20200007 marks then log the page without.
TEST_F(MarkStepCase, MainLayersWithoutBitmapOrWithoutBlock) {
    auto plan = test::threePageMark("IW_FILE_VER_20200005", StrokeLayout::Layout016, StrokeBlockForm::LengthFirst);
    plan.pages[1].mainLayer = "";
    plan.pages[2].mainLayer.reset();
    write(plan);
    ASSERT_EQ(run(updateFileForMark3Step()), 0);
    EXPECT_THAT(test::auditOffsets(mark), IsEmpty());
    const IwPageFeature withoutBitmap = pageOf(mark, 2);
    // An offset of 0 stands for no layer block, so this has to hold before the layer is fetched
    // through the page below.
    ASSERT_GT(withoutBitmap.m_mainlayer, 0);
    IwDataFile dataFile;
    ASSERT_TRUE(dataFile.init_datafile(mark));
    IwLayerFeature layer;
    ASSERT_EQ(dataFile.fileLoad().fetchLayerFeature(layer, withoutBitmap, "MAINLAYER"), 0);
    EXPECT_EQ(layer.LAYERBITMAP, 0);
    EXPECT_EQ(pageOf(mark, 3).m_mainlayer, 0);

    // Capture starts after the first step, so the single message counted below comes from the
    // second step. It belongs to page 3; page 2 still has a layer block and is not reported,
    // although that block names no bitmap.
    const LogCapture log;
    ASSERT_EQ(run(updateFileForMark5Step()), 0);
    const auto info = log.messages(google::GLOG_INFO);
    EXPECT_EQ(std::count(info.begin(), info.end(), "page has no mainlayer"), 1);
    EXPECT_EQ(pageOf(mark, 3).m_mainlayer, 0);
}

// Rectangle texts without their y or x part take 0000; a PAGE key without a number cannot be
// placed.
TEST_F(MarkStepCase, ShortKeys) {
    auto plan = currentMark("IW_FILE_VER_20200007");
    // With one number only, the text gives x and no y. The keyword key ends in y, so "120" yields
    // KEYWORD_00030000; the title key ends in y then x, so "7" yields 0000 followed by 0007.
    plan.keywords[0].rectOri = "120";
    plan.titles[0].rectOri = "7";
    write(plan);
    ASSERT_EQ(run(updateFileForMark5Step()), 0);
    EXPECT_THAT(keysOf(footerOf(mark)), testing::IsSupersetOf({"KEYWORD_00030000", "TITLE_001200000007"}));

    // The plan is written anew because the run above has already upgraded the file. This time the
    // step must give up with 13 and leave the new mark byte for byte as it was.
    plan.pages[1].footerKey = "PAGE";
    write(plan);
    EXPECT_EQ(run(updateFileForMark5Step()), 13);
    EXPECT_EQ(readFileBytes(mark), original);
}

// The footer lists four titles, the plan's own two and the two added here, while the replaced
// reader hands over three records. The step has to notice the difference, report it once and fail
// before the mark is replaced.
TEST_F(MarkStepCase, TitleRecordsThatDoNotMatchTheFooter) {
    auto plan = currentMark("IW_FILE_VER_20210009");
    plan.titles.push_back(OldTitle{"TITLE_000800030003", "1,2,3,4", test::layerBitmap(900)});
    plan.titles.push_back(OldTitle{"TITLE_000900040004", "1,2,3,4", test::layerBitmap(950)});
    write(plan);
    RewriteStep step = updateFileForMark7Step();
    // Loads the real list and then drops its last record, which makes the count 3 against 4. The
    // pop_back needs a non-empty list, which the four titles of the plan provide. The loader's own
    // result is passed on, so the failure comes from the count and not from the reading.
    step.readTitleList = [](std::vector<IwTitleFeature>& titles, const IwFileIndexModule& index, std::string file) {
        const std::int32_t result = loadNoteTitleFeatureList(titles, index, std::move(file));
        titles.pop_back();
        return result;
    };
    const LogCapture log;
    EXPECT_EQ(run(step), 13);
    EXPECT_EQ(readFileBytes(mark), original);
    const auto errors = log.messages(google::GLOG_ERROR);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& line) { return line.starts_with("title num error."); }), 1);
    EXPECT_THAT(errors, Contains("title num error. vecTitleFeature:3 vectorTITLE:4"));
}

TEST_F(MarkStepCase, StopWhileThePageThreeOfFiveIsWritten) {
    auto plan = currentMark("IW_FILE_VER_20210009");
    plan.pages.push_back(test::markPage(700, {}, "0"));
    plan.pages.push_back(test::markPage(900, {}, "0"));
    write(plan);
    RewriteStep step = updateFileForMark7Step();
    // Added behind the stages the step already has, and returns 0, so the stage itself fails
    // nothing: the 52 below can come only from the flag it raises.
    step.pageStages.push_back([](RewriteRun& rewrite, PageRewrite& page) {
        if (page.number == 3) requestUpgradeStop(rewrite.common);
        return 0;
    });
    const LogCapture log;
    EXPECT_EQ(run(step), 52);
    // The run clears the flag as it stops; left set, it would end the next run that polls the same
    // IwCommon.
    EXPECT_FALSE(upgradeStopRequested(common));
    EXPECT_EQ(readFileBytes(mark), original);
    const auto info = log.messages(google::GLOG_INFO);
    ASSERT_FALSE(info.empty());
    // The request made during page 3 takes effect after the progress line of page 4 and before
    // that of page 5.
    EXPECT_THAT(info, Contains("current process page:4"));
    EXPECT_THAT(info, Not(Contains("current process page:5")));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user stop file update at this time"));
}

// Each copy of a mark gets identities of its own.
TEST_F(MarkStepCase, NewIdentitiesAndOneDirtyItem) {
    write(currentMark("IW_FILE_VER_20220011"));
    // The copy has to be taken before the first run, so that both files start from the same bytes
    // and any difference in identity comes from the steps.
    const std::string copy = folder.file("copy.mark");
    std::filesystem::copy_file(mark, copy);
    ASSERT_EQ(run(updateFileForMark9Step()), 0);
    IwDataFile dataFile;
    ASSERT_EQ(updateFileForMark9(dataFile, common, copy, folder.file("backup/copy.mark")), 0);

    const ItemList footer = footerOf(mark);
    // The footer helper turns offsets into text, hence "0" as a string. Counting the whole pair
    // catches both a second DIRTY item and one with another value.
    EXPECT_EQ(std::count(footer.begin(), footer.end(), std::pair<std::string, std::string>{"DIRTY", "0"}), 1);
    const IwFileFeature first = featureOf(mark), second = featureOf(copy);
    // One letter, 20 digits and 12 letters or digits make 33 characters; MatchesRegex demands that
    // the whole text fits.
    EXPECT_THAT(first.FILE_ID, MatchesRegex("F[0-9]{20}[0-9A-Za-z]{12}"));
    EXPECT_NE(first.FILE_ID, second.FILE_ID);
    for (int number = 1; number <= 3; ++number) {
        const std::string pageId = pageOf(mark, number).m_pageid;
        EXPECT_THAT(pageId, StartsWith("P"));
        // The prefix test alone would accept this value, since it begins with P as well.
        EXPECT_NE(pageId, "P-old");
        EXPECT_NE(pageId, pageOf(copy, number).m_pageid);
    }
}

// With the pages cleared, the plan still holds its titles and keywords. The exact list shows that
// they are kept in ascending key order, that DIRTY and FILE_FEATURE follow them, and that no PAGE
// key appears.
TEST_F(MarkStepCase, MarkWithoutPages) {
    auto plan = currentMark("IW_FILE_VER_20220011");
    plan.pages.clear();
    write(plan);
    ASSERT_EQ(run(updateFileForMark9Step()), 0);
    EXPECT_THAT(keysOf(footerOf(mark)), ElementsAre("TITLE_000703400012", "TITLE_001202300010", "KEYWORD_00010010",
                                                    "KEYWORD_00030045", "DIRTY", "FILE_FEATURE"));
}

TEST_F(MarkStepCase, DamagedMarkIsRestoredFromItsBackupThenUpgraded) {
    write(currentMark("IW_FILE_VER_20220011"));
    // copy_file does not create folders, so the backup's folder must exist first. The copy is made
    // while the mark is still whole.
    std::filesystem::create_directories(std::filesystem::path(backup).parent_path());
    std::filesystem::copy_file(mark, backup);
    // Cutting the last three bytes damages the end of the mark only; the backup keeps the full
    // length.
    iw::test::writeFileBytes(mark, original.substr(0, original.size() - 3));
    ASSERT_EQ(run(updateFileForMark9Step()), 0);
    EXPECT_EQ(readFileVersion(mark.c_str()), "IW_FILE_VER_20220013");
    EXPECT_EQ(test::readNoteSnapshot(mark).pages.size(), 3u);
}

// A 20230014 mark with everything a mark can carry; pages numbered 3 and 17 in its footer.
test::OldNotePlan fullMark15Source() {
    auto plan = currentMark("IW_FILE_VER_20230014");
    plan.highlightInfo = "highlight";
    plan.pdfStyleList = "pdf styles";
    plan.covers = {{"COVER_1", "cover"}};
    plan.styles = {{"STYLE_style_white", test::layerBitmap(5000)}};
    // Two pages remain, and their footer numbers 3 and 17 differ from their positions 1 and 2, so
    // code that confuses the two shows up.
    plan.pages.resize(2);
    plan.pages[0].footerKey = "PAGE3";
    plan.pages[1].footerKey = "PAGE17";
    return plan;
}

// This step works on a registered context prepared by markInitProcess, so tests go through
// runMark15, which passes that context, and not through run, which passes the plain common of the
// base.
class Mark15Case : public MarkStepCase {
protected:
    // The order matters: markInitProcess needs the handle, and the context is looked up afterwards
    // for the tests to use. If the ASSERT fails, the test body is skipped but TearDown still runs.
    void SetUp() override {
        handle = registerContext(std::make_shared<IwCommon>());
        ASSERT_TRUE(markInitProcess(3, handle));
        context = findContext(handle);
    }
    void TearDown() override { unregisterContext(handle); }
    std::int32_t runMark15(RewriteStep step = updateMark15Step()) {
        IwDataFile dataFile;
        return runRewriteStep(step, dataFile, *context, mark, backup);
    }

    ContextHandle handle = 0;
    std::shared_ptr<IwCommon> context;
};

TEST_F(Mark15Case, KeepsHighlightFeaturePdfStylesKeywordsAndPages) {
    write(fullMark15Source());
    const LogCapture log;
    ASSERT_EQ(runMark15(), 0);
    EXPECT_THAT(test::auditOffsets(mark), IsEmpty());
    const IwFileFeature feature = featureOf(mark);
    EXPECT_EQ(feature.HIGHLIGHTINFO, 24);
    EXPECT_EQ(feature.HORIZONTAL_CHECK, 1);
    const ItemList footer = footerOf(mark);
    // The titles, cover and style of the source have no key left. PAGE3 stands before PAGE17,
    // which is the order by number; sorted as text, PAGE17 would come first.
    EXPECT_THAT(keysOf(footer), ElementsAre("PAGE3", "PAGE17", "KEYWORD_00010010", "KEYWORD_00030045", "DIRTY",
                                            "FILE_FEATURE", "PDFSTYLELIST"));
    // Progress counts positions, so the pages numbered 3 and 17 are logged as 1 and 2.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current process page:1"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current process page:2"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("##### write header"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("updateMark15 success"));
    for (const int number : {3, 17}) {
        const IwPageFeature page = pageOf(mark, number);
        EXPECT_GT(page.m_mainlayer, 0);
        EXPECT_EQ(page.m_recogntext, 0);
        EXPECT_EQ(page.m_recognfile, 0);
        EXPECT_EQ(page.m_externallinkinfo, 0);
        EXPECT_EQ(page.m_idtable, 0);
        EXPECT_EQ(page.m_layer1, 0);
        EXPECT_EQ(page.m_bglayer, 0);
    }
}

TEST_F(Mark15Case, OrientationAndMarkImageFromThumbnailType) {
    // The first row is spelled std::tuple because the list's element type is deduced from it; the
    // bare braces then convert to that type. Types "2" and "-1" give 1090 yet use the portrait
    // image, so orientation and image must not be derived from each other.
    for (const auto& [thumbnailType, orientation, landscape] :
         {std::tuple{"0", 1000, false}, {"1", 1000, false}, {"2", 1090, false}, {"11", 1090, true},
          {"21", 1090, true}, {"-1", 1090, false}}) {
        SCOPED_TRACE(thumbnailType);
        auto plan = currentMark("IW_FILE_VER_20230014");
        plan.pages.resize(1);
        plan.pages[0].extraItems = {{"THUMBNAILTYPE", thumbnailType}};
        write(plan);
        // Both images outlive a row, because the context is shared by the whole loop. Without this
        // reset, the 255 left by an earlier row could make a later one pass.
        setCimageValue(context->portraitWorkImage, 0);
        setCimageValue(context->landscapeWorkImage, 0);
        ASSERT_EQ(runMark15(), 0);
        EXPECT_EQ(pageOf(mark, 1).m_orientation, orientation);
        // For type "11" the landscape image ends at 255 and the portrait one stays at 0; for "0"
        // it is the other way round.
        EXPECT_TRUE(isFilledWith(context->landscapeWorkImage, landscape ? 255 : 0));
        EXPECT_TRUE(isFilledWith(context->portraitWorkImage, landscape ? 0 : 255));
    }
}

TEST_F(Mark15Case, StopBeforePageTwo) {
    write(currentMark("IW_FILE_VER_20230014"));
    RewriteStep step = updateMark15Step();
    // Raised while page 1 is in work, the request must end the run before the mark is replaced, so
    // the file keeps its bytes and its old version.
    step.pageStages.push_back([](RewriteRun& rewrite, PageRewrite& page) {
        if (page.number == 1) requestUpgradeStop(rewrite.common);
        return 0;
    });
    const LogCapture log;
    EXPECT_EQ(runMark15(step), 52);
    EXPECT_FALSE(upgradeStopRequested(*context));
    EXPECT_EQ(readFileBytes(mark), original);
    EXPECT_EQ(readFileVersion(mark.c_str()), "IW_FILE_VER_20230014");
    EXPECT_THAT(log.messages(google::GLOG_INFO), Not(Contains("updateMark15 success")));
}

TEST_F(Mark15Case, RenameRefused) {
    write(currentMark("IW_FILE_VER_20230014"));
    const LogCapture log;
    {
        test::SystemCallSeam seam;
        // Behaves as rename does on failure: -1 with errno set. EXDEV is 18 on Linux, the number
        // the log line below must show.
        seam.calls().rename = [](const char*, const char*) {
            errno = EXDEV;
            return -1;
        };
        EXPECT_EQ(runMark15(), 37);
    }
    EXPECT_EQ(readFileBytes(mark), original);
    const auto errors = log.messages(google::GLOG_ERROR);
    EXPECT_THAT(errors, Contains("updateFile " + mark + ".update"));
    EXPECT_THAT(errors, Contains("srcPath " + mark));
    EXPECT_THAT(errors, Contains(StartsWith("bak file rename error.errno:18,errmsg:")));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Not(Contains("updateMark15 success")));
}

}  // namespace
}  // namespace notecore
