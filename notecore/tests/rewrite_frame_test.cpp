// The rewrite frame of the later steps, through a step record made of the frame's stages alone:
// a note rewritten whole with its cover, HIGHLIGHTINFO and PDFSTYLELIST blocks, the styles its
// pages use and the white style, and the frame's failures.

#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/white_style_block.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "support/frame_driven_step.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::OldNotePlan;
using iw::test::readFileBytes;
using iw::test::StrokeLayout;
using iw::test::StrokeRecord;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kSource = "IW_FILE_VER_20220013";
constexpr std::string_view kTarget = "IW_FILE_VER_20230014";
// The length is passed because both texts hold a zero byte: built from the literal alone, the
// string would end after "high". With all ten bytes in place, a copy that stops at the zero fails
// the comparison.
const std::string kHighlight("high\0light", 10);
const std::string kPdfStyles("pdf\0styles", 10);

RewriteStep frameDrivenStep() { return test::frameDrivenStep(kTarget); }

// The two records are made from first and first + 1, so page 1 holds 10 and 11 and page 2 holds 20
// and 21. A record that lands on the wrong page therefore differs from the one expected there.
std::vector<std::string> pageRecords(std::int32_t first) {
    return {StrokeRecord(test::stroke(first, test::kPath), StrokeLayout::Current).bytes(),
            StrokeRecord(test::stroke(first + 1, {{300, 300}, {310, 320}}), StrokeLayout::Current).bytes()};
}

// Two keywords, one title, three styles (one no page uses, one stored at offset 0), and two
// pages with MAINLAYER, LAYER1, BGLAYER and strokes; page 2's style is the one at offset 0.
OldNotePlan frameNote() {
    OldNotePlan plan{.version = std::string(kSource)};
    plan.highlightInfo = kHighlight;
    plan.pdfStyleList = kPdfStyles;
    plan.keywords = {{"KEYWORD_00010001", "0,10,20,30", std::string("abc\0def", 7)},
                     {"KEYWORD_00020002", "5,250,10,10", "second"}};
    plan.titles = {{"TITLE_000100010001", "5,15,25,35", test::layerBitmap(700)}};
    // style_grid is named by no page and style_lines has no bytes, so after a run the footer lists
    // style_dots and the white style alone.
    plan.styles = {{"STYLE_style_dots", test::layerBitmap(9000)},
                   {"STYLE_style_grid", test::layerBitmap(5000)},
                   {"STYLE_style_lines", ""}};
    plan.pages.push_back({.pageStyle = "style_dots", .mainLayer = test::layerBitmap(100),
                          .layer1 = test::layerBitmap(200), .bgLayer = "", .strokes = pageRecords(10),
                          .fiveStars = {"0,0,0,0,0,0,0,0,0,0,1"}});
    plan.pages.push_back({.pageStyle = "style_lines", .mainLayer = test::layerBitmap(300),
                          .layer1 = test::layerBitmap(400), .bgLayer = "", .strokes = pageRecords(20),
                          .dataBlocks = {{"RECOGNTEXT", std::string("hello\0world", 11)}}});
    return plan;
}

// Reads the length stored at the offset, then that many bytes behind it. A length that cannot be
// read gives "<no block>", which matches none of the expected contents, so the comparison in the
// test fails with a readable text.
std::string blockAt(const std::string& path, std::int32_t offset) {
    std::uint64_t length = 0;
    if (!readLenFromFile(path.c_str(), offset, length)) return "<no block>";
    std::string bytes(length, '\0');
    readDataFromFile(path.c_str(), offset, bytes.data(), bytes.size());
    return bytes;
}

// Each test starts with the frame note on disk and its bytes in original. A test that needs
// another note calls write again, which also renews original, so "unchanged" is judged against the
// file the run really found.
class RewriteFrame : public testing::Test {
protected:
    void SetUp() override { write(frameNote()); }
    void write(const OldNotePlan& plan) {
        buildOldNote(plan).file.writeFile(path);
        original = readFileBytes(path);
    }
    std::int32_t run(const RewriteStep& step) {
        // The data file lives for one run only, while common belongs to the fixture, so a test can
        // look at what the run left in it afterwards.
        IwDataFile dataFile;
        return runRewriteStep(step, dataFile, common, path);
    }

    // Must stay above path, whose initializer calls folder.file: members are initialized in the
    // order they are declared.
    TempFolder folder;
    const std::string path = folder.file("frame.note");
    std::string original;
    IwCommon common;
};

TEST_F(RewriteFrame, RewritesTheNoteWithTheFramesBlocks) {
    // Taken before the run, because the rewritten note replaces the old one under the same path.
    test::NoteSnapshot before = test::readNoteSnapshot(path);

    ASSERT_EQ(run(frameDrivenStep()), 0);

    EXPECT_EQ(readFileVersion(path.c_str()), kTarget);
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), kTarget));
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());

    IwDataFile reader;
    ASSERT_TRUE(reader.init_datafile(path));
    IwFileIndexModule index;
    ASSERT_EQ(reader.fileLoad().fetchIndex(index), 0);
    std::map<std::string, std::int32_t> footer;
    std::vector<std::string> keys;
    // The map serves the lookups by key below but sorts its keys, so the vector keeps the order in
    // which the footer stores them.
    for (const IwFileIndexItem& item : index.items()) {
        footer[item.key.str()] = item.offset;
        keys.push_back(item.key.str());
    }
    // The title and keyword keys are built anew from page and rectangle. The title at "5,15,25,35"
    // on page 1 becomes 0001 0015 0005, page, second number, first number; the keyword at
    // "5,250,10,10" on page 2 becomes 0002 0250. The old keys ended in 00010001 and 0002.
    EXPECT_THAT(keys, ElementsAre("PAGE1", "PAGE2", "TITLE_000100150005", "KEYWORD_00010010", "KEYWORD_00020250",
                                  "COVER_0", "DIRTY", "FILE_FEATURE", "PDFSTYLELIST", "STYLE_style_dots",
                                  "STYLE_style_white"));
    // Offset 0 means an item without a block. The map would also give 0 for a key it lacks, so it
    // is the key list above that shows both items are there.
    EXPECT_EQ(footer["COVER_0"], 0);
    EXPECT_EQ(footer["DIRTY"], 0);
    // HIGHLIGHTINFO right behind the header, FILE_FEATURE after it naming the copy.
    IwFileFeature feature;
    ASSERT_EQ(reader.fileLoad().fetchFileFeature(feature), 0);
    EXPECT_EQ(feature.HIGHLIGHTINFO, 24);
    EXPECT_EQ(blockAt(path, 24), kHighlight);
    // The highlight block starts at 24 and takes 4 bytes of length and 10 of content, so the next
    // block starts at 38.
    EXPECT_EQ(footer["FILE_FEATURE"], 24 + 4 + static_cast<std::int32_t>(kHighlight.size()));
    EXPECT_EQ(blockAt(path, footer["PDFSTYLELIST"]), kPdfStyles);
    const std::vector<unsigned char>& white = defaultWhiteStyleBlock();
    EXPECT_EQ(blockAt(path, footer["STYLE_style_white"]), std::string(white.begin(), white.end()));
    IwPageFeature page2;
    ASSERT_EQ(reader.fileLoad().fetchPageFeature(page2, 2, PageFeatureMask::allButStrokes()), 0);
    EXPECT_EQ(blockAt(path, page2.m_recogntext), std::string("hello\0world", 11));

    // Everything else as it was: keywords, the title, the used style, layers and strokes.
    test::NoteSnapshot after = test::readNoteSnapshot(path);
    EXPECT_THAT(after.styles, ElementsAre(before.styles[0], std::pair{std::string(kWhiteStyleKey),
                                                                      std::string(white.begin(), white.end())}));
    // Styles and footer keys change on purpose and are checked above, so the new ones are taken
    // over, and the values of the pages are emptied on both sides. What expectSameContent then
    // compares is what the rewrite has to carry over unchanged.
    before.styles = after.styles;
    before.footerKeys = after.footerKeys;
    for (std::size_t number = 0; number < before.pages.size(); ++number) {
        before.pages[number].values.clear();
        after.pages[number].values.clear();
    }
    test::expectSameContent(before, after);
    ASSERT_EQ(after.pages.size(), 2u);
    EXPECT_EQ(after.pages[0].strokes.size(), 2u);
    EXPECT_TRUE(common.trails.empty());
}

TEST_F(RewriteFrame, StopBeforePageOneLeavesTheNote) {
    RewriteStep step = frameDrivenStep();
    // A stop request that arrives while the styles are read, before the first page.
    const auto at = std::find(step.stages.begin(), step.stages.end(), &rewritePages);
    // The added stage returns 0, so it does not fail itself: it only sets the flag, and the run
    // goes on into rewritePages, which ends it with 52. The plus sign turns the lambda into a
    // plain function pointer like the other stages.
    step.stages.insert(at, +[](RewriteRun& rewrite) {
        rewrite.common.stopUpdate = 1;
        return 0;
    });
    const LogCapture log;
    EXPECT_EQ(run(step), 52);
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current process page:1"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user stop file update at this time"));
}

TEST_F(RewriteFrame, TitleRecordsThatDoNotMatchTheFooter) {
    OldNotePlan plan = frameNote();
    plan.titles.push_back({"TITLE_000200020002", "40,1200,10,10", test::layerBitmap(800)});
    plan.titles.push_back({"TITLE_000200030003", "40,1300,10,10", test::layerBitmap(900)});
    write(plan);
    RewriteStep step = frameDrivenStep();
    // The real reader runs first and its result is passed on, so the missing last record is the
    // only thing wrong. The footer names three titles, one from frameNote and two added here,
    // against two records, which gives 13 and the counts in the message.
    step.readTitleList = [](std::vector<IwTitleFeature>& titles, const IwFileIndexModule& index, std::string file) {
        const std::int32_t result = loadNoteTitleFeatureList(titles, index, std::move(file));
        titles.pop_back();
        return result;
    };
    const LogCapture log;
    EXPECT_EQ(run(step), 13);
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("title num error. vecTitleFeature:2 vectorTITLE:3"));
}

TEST_F(RewriteFrame, NoteWithoutKeywordsOrTitles) {
    OldNotePlan plan = frameNote();
    plan.keywords.clear();
    plan.titles.clear();
    write(plan);
    const LogCapture log;
    ASSERT_EQ(run(frameDrivenStep()), 0);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current file have no keyword"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current file have no title"));
    for (const std::string& key : test::readNoteSnapshot(path).footerKeys) {
        EXPECT_FALSE(key.starts_with("KEYWORD_") || key.starts_with("TITLE_")) << key;
    }
}

TEST_F(RewriteFrame, SiblingThatCannotBeRemoved) {
    // A directory with something in it stands where the sibling file belongs. A plain remove
    // cannot delete it, so the run has to give up before it touches the note.
    std::filesystem::create_directories(path + ".update/inside");
    EXPECT_EQ(run(frameDrivenStep()), 36);
    EXPECT_EQ(readFileBytes(path), original);
}

// The first cover of the note decides: COVER_0 is an item only, COVER_1 to COVER_3 a block
// copied as stored, any other a failure.
TEST_F(RewriteFrame, Covers) {
    const std::string cover = iw::test::randomBytes(64, 9);
    // Each row holds the cover's key, its stored bytes and the result expected of the run.
    const std::tuple<std::string, std::string, int> rows[] = {
        {"COVER_0", "", 0}, {"COVER_2", cover, 0}, {"COVER_7", cover, 5}};
    for (const auto& [key, bytes, result] : rows) {
        SCOPED_TRACE(key);
        OldNotePlan plan = frameNote();
        plan.covers = {{key, bytes}};
        write(plan);
        ASSERT_EQ(run(frameDrivenStep()), result);
        if (result != 0) {
            EXPECT_EQ(readFileBytes(path), original);
            continue;
        }
        IwDataFile reader;
        ASSERT_TRUE(reader.init_datafile(path));
        IwFileIndexModule index;
        ASSERT_EQ(reader.fileLoad().fetchIndex(index), 0);
        const std::int32_t offset = index.fetchIndexSite(key);
        // A cover without bytes has offset 0, where the file header lies, so blockAt is not asked
        // there: its four bytes of length would be read out of the header.
        EXPECT_EQ(bytes.empty() ? std::string() : blockAt(path, offset), bytes);
        EXPECT_EQ(offset == 0, bytes.empty());
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    }
}

// A BGLAYER that cannot be read is written on the white style, and the page takes that style.
TEST_F(RewriteFrame, UnreadableBackgroundFallsBackOnTheWhiteStyle) {
    iw::test::OldNote note = buildOldNote(frameNote());
    IwDataFile reader;
    // The note is written once whole so that the reader can tell where page 1's BGLAYER lies, then
    // patched in memory and written again.
    note.file.writeFile(path);
    ASSERT_TRUE(reader.init_datafile(path));
    IwPageFeature page1;
    ASSERT_EQ(reader.fileLoad().fetchPageFeature(page1, 1, PageFeatureMask::allButStrokes()), 0);
    // The 4 skips the block's length, so the length and all other offsets stay valid and only the
    // first byte of the content is spoilt.
    note.file.patchBytes(page1.m_bglayer + 4, "x");  // no module block any more
    note.file.writeFile(path);
    const LogCapture log;

    ASSERT_EQ(run(frameDrivenStep()), 0);

    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("bglayer fetchLayerFeature error"));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    IwFileIndexModule index;
    // The reader was set up before the run, and these reads have to show the rewritten note.
    ASSERT_EQ(reader.fileLoad().fetchIndex(index), 0);
    IwPageFeature page;
    ASSERT_EQ(reader.fileLoad().fetchPageFeature(page, 1, PageFeatureMask::allButStrokes()), 0);
    EXPECT_EQ(page.m_pagestyle, "style_white");
    EXPECT_EQ(page.m_pagestylemd5, "0");
    IwLayerFeature background;
    ASSERT_EQ(reader.fileLoad().fetchLayerFeature(background, page, "BGLAYER"), 0);
    // The background has no bitmap of its own: it points at the one block that the footer lists as
    // the white style.
    EXPECT_EQ(background.LAYERBITMAP, index.fetchIndexSite("STYLE_style_white"));
    // The white style draws a blank page.
    cv::Mat image;
    ASSERT_EQ(getStyle(path, 1, image, 1000, "KESTREL"), 0);
    // countNonZero takes one channel only, so reshape lays the channels side by side; the count is
    // of bytes that are not 255.
    EXPECT_EQ(cv::countNonZero(image.reshape(1) != 255), 0);
}

}  // namespace
}  // namespace notecore
