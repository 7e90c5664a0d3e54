// The late note chain end to end: 20210009 through steps 7, 8 and 9 to 20220013, and 20220013
// through the two late steps to 20230015, on builder-made notes; the in-place paths; stops.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_7_9.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/IwFileProcess/iwupdatefile/annotation_bitmap_cut.h"
#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_notes_14_15.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "system_call_seam.h"

#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/old_note.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"

#include "whole_page_pixels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace notecore {
namespace {

using iw::test::OldLink;
using iw::test::OldNotePlan;
using iw::test::OldPage;
using iw::test::OldTitle;
using iw::test::referenceRleEncode;
using iw::test::RleStreamBuilder;
using iw::test::StrokeFields;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// A stroke named by its thickness (white-stroke removal renumbers).
StrokeFields strokeFields(std::int32_t name, std::int32_t layer, std::int32_t colour = 0, std::int32_t status = 0,
                          std::string predictName = "others") {
    StrokeFields fields;
    // Thickness and the third status value both carry the name, so a stroke can be found again
    // after others were removed or moved.
    fields.thickness = name;
    fields.layer = layer;
    fields.penColor = colour;
    fields.penType = 1;
    fields.predictName = std::move(predictName);
    fields.statusValues[0] = status;
    fields.statusValues[2] = name;
    // Step 7 has to bring both group values to 0; with zeros here that check would prove nothing.
    fields.groupNum = 3;
    fields.groupNest = 1;
    // The digitizer range of the stroke. The step 8 check maps the title rectangle with the same
    // two numbers, so change them together.
    fields.maxX = 20967;
    fields.maxY = 15725;
    // Points, pressures, angles and draw bits hold one entry per point; keep the four lists
    // equally long.
    fields.points = {{name, name}, {name + 1, name + 1}};
    fields.pressures = {1, 1};
    fields.angles = {{0, 0}, {0, 0}};
    fields.drawBits = {1, 1};
    return fields;
}

std::string stroke(std::int32_t name, std::int32_t layer, std::int32_t colour = 0, std::int32_t status = 0,
                   std::string predictName = "others") {
    return iw::test::StrokeRecord(strokeFields(name, layer, colour, status, std::move(predictName))).bytes();
}

// The names come in stored order, so comparing them with ElementsAre checks removal and sorting at
// once.
std::vector<std::int32_t> namesOf(const TrailList& trails) {
    std::vector<std::int32_t> names;
    for (const TrailContainer& trail : trails) names.push_back(trail.m_thickness);
    return names;
}

// "(missing)" keeps an absent key apart from one with an empty value; the first matching item
// wins.
std::string valueOrMissing(const ItemList& items, const std::string& key) {
    for (const auto& [itemKey, value] : items)
        if (itemKey == key) return value;
    return "(missing)";
}

// Declared ahead because the table of begin lines uses it before its definition further down.
OldNotePlan note20220013();

class LateNoteChain : public testing::Test {
protected:
    // Runs a complete step on the fixture's note, with a backup path in the same folder. The
    // common object is shared by successive runs, so a stop request left in it would reach the
    // next one.
    std::int32_t run(std::int32_t (*step)(IwDataFile&, IwCommon&, std::string, std::string)) {
        IwDataFile dataFile;
        return step(dataFile, common, path, folder.file("late.note.bak"));
    }

    iw::test::TempFolder folder;
    std::string path = folder.file("late.note");
    IwCommon common;
};

// The main layer of page 3: the old grey (code 0x63) over a band the first title crosses.
const std::string kMainLayer3 = test::wholePageWith({{{100, 40, 400, 20}, '\x30'}});
// Crosses the grey band of the main layer in rows 45 to 59 and columns 120 to 419, that is 300 x
// 15 = 4500 pixels. There the main layer has to win; below row 59 the page is blank and the title
// shows.
const std::string kTitle1 = test::wholePageWith({{{120, 45, 300, 60}, '\x00'}});
// Lies wholly on blank page, so the whole of it must appear in the merged main layer.
const std::string kTitle2 = test::wholePageWith({{{600, 800, 100, 50}, '\x31'}});

OldNotePlan note20210009() {
    OldNotePlan plan{.version = "IW_FILE_VER_20210009"};
    plan.keywords = {{.footerKey = "KEYWORD_00010010", .text = "first"}, {.footerKey = "KEYWORD_00020020", .text = "second"}};
    // The footer key holds page, top and left in four digits each: TITLE_000300450120 is page 3, y
    // 45, x 120, which agrees with rectOri "120,45,300,60".
    plan.titles = {OldTitle{.footerKey = "TITLE_000300450120", .rectOri = "120,45,300,60", .bitmap = referenceRleEncode(kTitle1)},
                   OldTitle{.footerKey = "TITLE_000308000600", .rectOri = "600,800,100,50", .bitmap = referenceRleEncode(kTitle2)}};
    plan.styles = {{.footerKey = "STYLE_style_white", .bytes = "white"}};
    const std::string blank = referenceRleEncode(std::string(kWholePagePixels, '\xFF'));
    // Page 1 has strokes on layers 1, 0, 6, 3 and 2, to show sorting and the loss of layer 6. Page
    // 2 has an ordinary stroke, a star, one with status -1 and a white one of colour 255. The four
    // layer sequences are a plain list, one with a trailing comma, "none" and "nolayer". The
    // RECOGNTEXT block contains a zero byte, so its length of 15 is given explicitly.
    plan.pages = {
        OldPage{.mainLayer = blank, .bgLayer = "", .strokes = {stroke(10, 1), stroke(11, 0), stroke(12, 6),
                                                               stroke(13, 3), stroke(14, 2)},
                .layerSeq = "MAINLAYER,LAYER1", .dataBlocks = {{"RECOGNTEXT", std::string("recognised\0text", 15)}}},
        OldPage{.mainLayer = blank, .strokes = {stroke(20, 0), stroke(21, 0, 0, 0, "fiveStarsSignal"),
                                                stroke(22, 0, 0, -1), stroke(23, 0, 255)},
                .layerSeq = "A,"},
        OldPage{.mainLayer = referenceRleEncode(kMainLayer3), .strokes = {stroke(30, 0)}, .layerSeq = "none"},
        OldPage{.layerSeq = "nolayer"},
    };
    return plan;
}

// Each step reads the note that the step before it wrote. A snapshot after each one lets a later
// check compare with an earlier state, and the offset audit runs first, since the snapshots rely
// on the same offsets.
TEST_F(LateNoteChain, A20210009NoteReaches20220013WithItsStrokesTitlesAndBlocks) {
    buildOldNote(note20210009()).file.writeFile(path);
    const test::NoteSnapshot source = test::readNoteSnapshot(path);

    ASSERT_EQ(run(updateFile7), 0);
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    const test::NoteSnapshot at10 = test::readNoteSnapshot(path);
    EXPECT_EQ(at10.version, "IW_FILE_VER_20210010");
    EXPECT_THAT(at10.footerKeys, Contains("COVER_0"));
    ASSERT_EQ(at10.pages.size(), 4u);
    // BGLAYER is appended to a sequence without a doubled comma: "A," becomes "A,BGLAYER". "none"
    // counts as empty and gives "BGLAYER" alone, while "nolayer" stays as it was.
    EXPECT_EQ(valueOrMissing(at10.pages[0].values, "LAYERSEQ"), "MAINLAYER,LAYER1,BGLAYER");
    EXPECT_EQ(valueOrMissing(at10.pages[1].values, "LAYERSEQ"), "A,BGLAYER");
    EXPECT_EQ(valueOrMissing(at10.pages[2].values, "LAYERSEQ"), "BGLAYER");
    EXPECT_EQ(valueOrMissing(at10.pages[3].values, "LAYERSEQ"), "nolayer");
    // Layers 0, 1, 2 and 3 in that order; stroke 12 on layer 6 is gone.
    EXPECT_THAT(namesOf(at10.pages[0].strokes), ElementsAre(11, 10, 14, 13));
    // Stroke 22 went for its status -1 and stroke 23 for its white colour.
    EXPECT_THAT(namesOf(at10.pages[1].strokes), ElementsAre(20, 21));
    // The predicted name "fiveStarsSignal" turns the pen type from 1 into 5.
    EXPECT_EQ(at10.pages[1].strokes[1].penType, 5);
    for (const test::PageSnapshot& snapshot : at10.pages) {
        for (const TrailContainer& trail : snapshot.strokes) {
            EXPECT_EQ(trail.m_groupNum, 0);
            EXPECT_EQ(trail.m_groupNest, 0);
        }
    }
    // Compared with the source, so the zero byte inside the text must have survived too.
    EXPECT_EQ(at10.pages[0].dataBlocks, source.pages[0].dataBlocks);

    ASSERT_EQ(run(updateFile8), 0);
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    const test::NoteSnapshot at11 = test::readNoteSnapshot(path);
    EXPECT_EQ(at11.version, "IW_FILE_VER_20220011");
    // Step 8 turns each title into a stroke on its page and merges the title's pixels into the
    // main layer, so no TITLE_ entry may remain.
    EXPECT_THAT(at11.footerKeys, Not(Contains(StartsWith("TITLE_"))));
    const TrailList& page3 = at11.pages[2].strokes;
    // The page's own stroke comes first, followed by one stroke for each of the two titles in
    // footer order.
    ASSERT_EQ(page3.size(), 3u);
    EXPECT_EQ(page3[0].m_thickness, 30);
    EXPECT_EQ(trailRectFromText(page3[1]), textToRect("120,45,300,60"));
    EXPECT_EQ(trailRectFromText(page3[2]), textToRect("600,800,100,50"));
    // The new stroke has two points, the top left and bottom right corners of the title's
    // rectangle in digitizer coordinates.
    const Rect d = mapRectToDigitizer({120, 45, 300, 60}, 20967, 15725, 1000, "IBIS");
    EXPECT_EQ(page3[1].m_points, (std::vector<IntPoint>{{d.x, d.y}, {d.x + d.width, d.y + d.height}}));
    // MAINLAYER: the old pixels with their codes, the title pixels where the page was blank.
    std::string expected = kMainLayer3;
    // A title pixel is taken only where the page is still 0xFF, so existing ink wins over titles
    // and the first title would win over the second.
    for (const std::string* title : {&kTitle1, &kTitle2}) {
        for (std::size_t at = 0; at < expected.size(); ++at)
            if (expected[at] == '\xFF') expected[at] = (*title)[at];
    }
    const auto& mainLayer = at11.pages[2].layers.front();
    ASSERT_EQ(mainLayer.key, "MAINLAYER");
    // Comparing encoded streams pins the encoder's output as well as the pixels.
    EXPECT_EQ(std::string(mainLayer.bitmap.begin(), mainLayer.bitmap.end()), referenceRleEncode(expected));

    ASSERT_EQ(run(updateFile9), 0);
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    const test::NoteSnapshot at13 = test::readNoteSnapshot(path);
    // Step 9 goes from 20220011 straight to 20220013.
    EXPECT_EQ(at13.version, "IW_FILE_VER_20220013");
    // The key was in the footer before, so a step that added its own without replacing the old one
    // would give two.
    EXPECT_EQ(std::count(at13.footerKeys.begin(), at13.footerKeys.end(), "DIRTY"), 1);
    EXPECT_TRUE(std::regex_match(at13.feature.FILE_ID, std::regex("^F[0-9]{20}[0-9A-Za-z]{12}$"))) << at13.feature.FILE_ID;
    // The identifier is made anew and not carried over; the pages get new ones as well.
    EXPECT_NE(at13.feature.FILE_ID, source.feature.FILE_ID);
    for (const test::PageSnapshot& snapshot : at13.pages) EXPECT_THAT(valueOrMissing(snapshot.values, "PAGEID"), StartsWith("P"));
    // Strokes and data blocks pass through step 9 unchanged.
    EXPECT_EQ(at13.pages[2].strokes, at11.pages[2].strokes);
    EXPECT_EQ(at13.pages[0].dataBlocks, source.pages[0].dataBlocks);
}

TEST_F(LateNoteChain, TwoCopiesGetDifferentIdsFromStep9) {
    OldNotePlan plan = note20210009();
    // With this version written into the header the plan can start at step 9 without running steps
    // 7 and 8.
    plan.version = "IW_FILE_VER_20220011";
    const std::string copy = folder.file("copy.note");
    buildOldNote(plan).file.writeFile(path);
    buildOldNote(plan).file.writeFile(copy);
    ASSERT_EQ(run(updateFile9), 0);
    IwDataFile dataFile;
    // Called directly because run() works on the fixture's own path.
    ASSERT_EQ(updateFile9(dataFile, common, copy, folder.file("copy.bak")), 0);
    const test::NoteSnapshot first = test::readNoteSnapshot(path);
    const test::NoteSnapshot second = test::readNoteSnapshot(copy);
    EXPECT_NE(first.feature.FILE_ID, second.feature.FILE_ID);
    EXPECT_NE(valueOrMissing(first.pages[0].values, "PAGEID"), valueOrMissing(second.pages[0].values, "PAGEID"));
}

// Step 8 logs the digitizer range of each page's own strokes: the first stroke with both
// values, else the page's pixel size.
TEST_F(LateNoteChain, Step8LogsTheStrokeRangeOfEachPage) {
    // The titles stay in the plan, because without them step 8 changes nothing but the version.
    OldNotePlan plan = note20210009();
    plan.version = "IW_FILE_VER_20210010";
    StrokeFields noHeight = strokeFields(40, 0);
    // A zero height disqualifies this stroke although its width is set, so the search goes on to
    // the next.
    noHeight.maxY = 0;
    StrokeFields ranged = strokeFields(41, 0);
    ranged.maxX = 3000;
    ranged.maxY = 4000;
    // Stroke 40 is passed over, 41 gives 3000 and 4000, and the 20967 of stroke 42 is not reached.
    // The second page has no strokes and falls back to 1404 x 1872.
    plan.pages = {OldPage{.strokes = {iw::test::StrokeRecord(noHeight).bytes(), iw::test::StrokeRecord(ranged).bytes(),
                                      stroke(42, 0)}},
                  OldPage{}};
    buildOldNote(plan).file.writeFile(path);
    const iw::test::LogCapture log;
    ASSERT_EQ(run(updateFile8), 0);
    std::vector<std::string> ranges;
    for (const std::string& line : log.messages(google::GLOG_INFO))
        if (line.starts_with("maxX:")) ranges.push_back(line);
    EXPECT_THAT(ranges, ElementsAre("maxX:3000 maxY:4000", "maxX:1404 maxY:1872"));
}

TEST_F(LateNoteChain, ATitlelessNoteChangesOnlyItsVersionUnderStep8) {
    OldNotePlan plan = note20210009();
    plan.version = "IW_FILE_VER_20210010";
    plan.titles.clear();
    const std::string before = buildOldNote(plan).file.bytes();
    iw::test::writeFileBytes(path, before);
    // The step works in place here and needs no sibling, yet a leftover one has to go; the last
    // check looks for that.
    iw::test::writeFileBytes(path + ".update", "left by an earlier attempt");
    ASSERT_EQ(run(updateFile8), 0);
    const std::string after = iw::test::readFileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
    // The version fills bytes 4 to 23, between the four-byte type and the first block, so nothing
    // behind it has to move.
    EXPECT_EQ(after.substr(4, 20), "IW_FILE_VER_20220011");
    EXPECT_EQ(after.substr(24), before.substr(24));
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
}

TEST_F(LateNoteChain, EachStepsBeginLineAndAStopAtPage2ClearedOnlyByStep7) {
    // Plan and step are kept as functions, so each row builds its own note and a fresh step.
    struct Row {
        const char* version;
        OldNotePlan (*plan)();
        RewriteStep (*step)();
        const char* beginLine;
        bool flagAfter;
    };
    const Row rows[] = {{"IW_FILE_VER_20210009", note20210009, updateFile7Step, "updateFile7 Begin", false},
                        {"IW_FILE_VER_20210010", note20210009, updateFile8Step, "updateFile8 Begin", true},
                        {"IW_FILE_VER_20220011", note20210009, updateFile9Step, "updateFile9 Begin", true},
                        {"IW_FILE_VER_20220013", note20220013, updateNote14Step, "updateNote14 Begin.", true},
                        {"IW_FILE_VER_20230014", note20220013, updateNote15Step, "updateNote15 Begin", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        OldNotePlan plan = row.plan();
        plan.version = row.version;
        const std::string before = buildOldNote(plan).file.bytes();
        iw::test::writeFileBytes(path, before);
        // Steps other than 7 leave the request set, and common outlives the row, so without this
        // the next step would start already stopped.
        clearUpgradeStop(common);
        // The stop arrives while page 1 is written: the page-2 test sees it.
        RewriteStep step = row.step();
        // Inserted before the last stage, so page 1 still goes through that stage after the
        // request. The stage list must not be empty, since end() - 1 is used.
        step.pageStages.insert(step.pageStages.end() - 1, [](RewriteRun& run, PageRewrite& page) {
            if (page.number == 1) requestUpgradeStop(run.common);
            return 0;
        });
        IwDataFile dataFile;
        const iw::test::LogCapture log;
        EXPECT_EQ(runRewriteStep(step, dataFile, common, path, folder.file("none.bak")), 52);
        // The begin line must be the first information message, and the full stop in step 14's
        // line is part of the text.
        EXPECT_EQ(log.messages(google::GLOG_INFO).front(), row.beginLine);
        EXPECT_EQ(upgradeStopRequested(common), row.flagAfter);
        EXPECT_EQ(iw::test::readFileBytes(path), before);
    }
}

// A 20220013 note: a whole-page title (0x61 and 0x63) at 120,45,300,60 on page 3, two outgoing
// links with bitmaps and an incoming one, PDFSTYLELIST and HIGHLIGHTINFO blocks, and strokes: a
// title stroke of 10 fields and ordinary ones of colours 48, 49, 80, 81 and 0.
OldNotePlan note20220013() {
    // Two halves of 150 columns, 120 to 269 and 270 to 419, together fill the title's width of
    // 300.
    const std::string title = referenceRleEncode(test::wholePageWith({{{120, 45, 150, 60}, '\x00'}, {{270, 45, 150, 60}, '\x30'}}));
    const std::string link = referenceRleEncode(test::wholePageWith({{{100, 200, 50, 60}, '\x30'}}));
    OldNotePlan plan{.version = "IW_FILE_VER_20220013"};
    plan.titles = {OldTitle{.footerKey = "TITLE_000300450120", .rectOri = "120,45,300,60", .bitmap = title,
                            .rect = "120,45,300,60", .style = "1048254"}};
    // Link keys are built like title keys: LINKO_000102000100 is page 1, y 200, x 100. Only the
    // second link has the style 24000004 that step 15 recodes.
    plan.links = {OldLink{.footerKey = "LINKO_000102000100", .rect = "100,200,50,60", .style = "24000001", .bitmap = link},
                  OldLink{.footerKey = "LINKO_000202000100", .rect = "100,200,50,60", .style = "24000004", .bitmap = link},
                  OldLink{.footerKey = "LINKI_000100000000", .rect = "0,0,10,10", .bitmap = link}};
    plan.highlightInfo = "highlight bytes";
    // The length is given because a zero byte stands inside the text: 3 + 1 + 6 = 10.
    plan.pdfStyleList = std::string("pdf\0styles", 10);
    StrokeFields titleStroke;
    titleStroke.trailType = 1048254;
    titleStroke.maxX = 20967;
    titleStroke.maxY = 15725;
    // Field 2 repeats the stroke type and field 4 holds the title's rectangle. Ten fields are the
    // narrow form, which step 14 has to widen.
    std::vector<std::string> texts(10, "none");
    texts[2] = "1048254";
    texts[4] = "120,45,300,60";
    titleStroke.kindInfo = encodeKindFields(texts, texts.size());
    titleStroke.kindInfo.pop_back();
    std::vector<std::string> strokes = {iw::test::StrokeRecord(titleStroke).bytes()};
    // The name is the colour plus 100, so colour 48 becomes stroke 148. Colours 48, 49, 80 and 81
    // are replaced by step 15, and 0 is the one that stays.
    for (const std::int32_t colour : {48, 49, 80, 81, 0}) strokes.push_back(stroke(colour + 100, 0, colour));
    plan.pages = {OldPage{.mainLayer = "", .strokes = strokes, .extraItems = {{"ORIENTATION", "1090"}},
                          .dataBlocks = {{"RECOGNTEXT", "text"}}},
                  OldPage{}, OldPage{.mainLayer = referenceRleEncode(std::string(kWholePagePixels, '\xFF'))}};
    return plan;
}

TEST_F(LateNoteChain, A20220013NoteReaches20230015WithCutAndRecodedBitmaps) {
    buildOldNote(note20220013()).file.writeFile(path);
    const test::NoteSnapshot source = test::readNoteSnapshot(path);

    ASSERT_EQ(run(updateNote14), 0);
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    const test::NoteSnapshot at14 = test::readNoteSnapshot(path);
    EXPECT_EQ(at14.version, "IW_FILE_VER_20230014");
    // Step 14 lengthens the key by height and width: page 0003, top 0045, left 0120, then 0060 and
    // 0300.
    EXPECT_THAT(at14.footerKeys, Contains("TITLE_00030045012000600300"));
    // A full rewrite drops incoming links, whereas the in-place path leaves them.
    EXPECT_THAT(at14.footerKeys, Not(Contains(StartsWith("LINKI_"))));
    EXPECT_EQ(std::count(at14.footerKeys.begin(), at14.footerKeys.end(), "DIRTY"), 1);
    // The RECOGNTEXT block of page 1 is gone after this step, unlike in steps 7 and 9, which keep
    // it.
    EXPECT_THAT(at14.pages[0].dataBlocks, IsEmpty());
    // Still the old value; step 15 is the one that sets 1000.
    EXPECT_EQ(valueOrMissing(at14.pages[0].values, "ORIENTATION"), "1090");
    const TrailContainer& titleStroke = at14.pages[0].strokes[0];
    // The ten fields have become the wide form.
    EXPECT_EQ(decodeKindFields(titleStroke.m_kindInfo).size(), kWideKindFields);
    EXPECT_EQ(titleStroke.m_points.size(), 2u);
    // Step 14 leaves stroke colours alone, so the recolouring below is the work of step 15.
    EXPECT_EQ(at14.pages[0].strokes[1].penColor, 48);

    ASSERT_EQ(run(updateNote15), 0);
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    const std::string bytes = iw::test::readFileBytes(path);
    // 24 bytes of header and four of length word put the content at 28, and the text is 15 bytes
    // long.
    EXPECT_EQ(bytes.substr(28, 15), "highlight bytes");  // the highlight block right behind the header
    const test::NoteSnapshot at15 = test::readNoteSnapshot(path);
    EXPECT_EQ(at15.version, "IW_FILE_VER_20230015");
    EXPECT_EQ(at15.feature.HIGHLIGHTINFO, 24);
    // The short key is back: step 15 takes off the height and width that step 14 added.
    EXPECT_THAT(at15.footerKeys, Contains("TITLE_000300450120"));
    // 1048254 becomes 1157254 in three places that have to agree: the title's style here, and the
    // stroke's type and its field 2 below.
    EXPECT_EQ(valueOrMissing(at15.titles[0].values, "TITLESTYLE"), "1157254");
    // The cut left no old grey code, so the recoding of the style-24000004 link changes nothing
    // here (late_annotation_stages_test shows it on old codes).
    EXPECT_EQ(at15.outgoingLinks[0].data, at14.outgoingLinks[0].data);
    EXPECT_EQ(at15.outgoingLinks[1].data, at14.outgoingLinks[1].data);
    EXPECT_EQ(valueOrMissing(at15.pages[0].values, "ORIENTATION"), "1000");
    std::vector<std::int32_t> colours;
    for (const TrailContainer& trail : at15.pages[0].strokes) {
        colours.push_back(trail.penColor);
        EXPECT_EQ(trail.m_renderFlag, 1);
        EXPECT_EQ(trail.m_drawVersion, 1);
    }
    // 48, 49, 80 and 81 become 157, 158, 201 and 202. The first 0 belongs to the title stroke and
    // the last one to the ordinary stroke of colour 0.
    EXPECT_THAT(colours, ElementsAre(0, 157, 158, 201, 202, 0));
    EXPECT_EQ(at15.pages[0].strokes[0].m_trailType, 1157254);
    EXPECT_EQ(decodeKindFields(at15.pages[0].strokes[0].m_kindInfo)[2], "1157254");
    EXPECT_THAT(at15.footerKeys, Contains("PDFSTYLELIST"));
    // The block is searched for as its bytes: the length word 10, low byte first, then the ten
    // bytes of content. Fourteen is given explicitly, since a plain literal would end at its first
    // zero byte.
    EXPECT_NE(bytes.find(std::string("\x0a\0\0\0pdf\0styles", 14)), std::string::npos);
    EXPECT_EQ(at15.pages.size(), source.pages.size());
}

TEST_F(LateNoteChain, A20220013NoteWithoutTitlesAndLinksChangesOnlyItsVersion) {
    OldNotePlan plan = note20220013();
    plan.titles.clear();
    // Erases the two outgoing links. The remaining incoming link does not force a rewrite, and the
    // byte comparison below shows that it stays in the note.
    plan.links.erase(plan.links.begin(), plan.links.begin() + 2);  // the incoming link stays
    const std::string before = buildOldNote(plan).file.bytes();
    iw::test::writeFileBytes(path, before);
    iw::test::writeFileBytes(path + ".update", "left by an earlier attempt");
    ASSERT_EQ(run(updateNote14), 0);
    const std::string after = iw::test::readFileBytes(path);
    EXPECT_EQ(after.substr(4, 20), "IW_FILE_VER_20230014");
    EXPECT_EQ(after.substr(24), before.substr(24));
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
}

// A stale sibling that cannot be removed stops the in-place paths before the header is touched.
TEST_F(LateNoteChain, TheInPlacePathsGive36ForAStaleSiblingThatStays) {
    struct Row {
        const char* version;
        std::int32_t (*step)(IwDataFile&, IwCommon&, std::string, std::string);
    };
    for (const Row& row : {Row{"IW_FILE_VER_20210010", updateFile8}, Row{"IW_FILE_VER_20220013", updateNote14}}) {
        SCOPED_TRACE(row.version);
        OldNotePlan plan = note20220013();
        plan.version = row.version;
        // Without titles and links both steps take the in-place path, so one plan serves both
        // rows.
        plan.titles.clear();
        plan.links.clear();
        const std::string before = buildOldNote(plan).file.bytes();
        iw::test::writeFileBytes(path, before);
        // A directory with content cannot be removed like a leftover file, which makes the stale
        // sibling stay.
        std::filesystem::create_directories(path + ".update/inside");
        EXPECT_EQ(run(row.step), 36);
        EXPECT_EQ(iw::test::readFileBytes(path), before);
        // Cleared for the next row, which sets up its own sibling on the same path.
        std::filesystem::remove_all(path + ".update");
    }
}

TEST_F(LateNoteChain, TwoTitleRecordsAgainstThreeEntriesFailStep15) {
    OldNotePlan plan = note20220013();
    plan.version = "IW_FILE_VER_20230014";
    plan.titles = {plan.titles[0], plan.titles[0], plan.titles[0]};
    // Tops 45, 46 and 47 make three distinct keys, so the footer keeps three entries.
    plan.titles[1].footerKey = "TITLE_000300460120";
    plan.titles[2].footerKey = "TITLE_000300470120";
    const std::string before = buildOldNote(plan).file.bytes();
    iw::test::writeFileBytes(path, before);
    RewriteStep step = updateNote15Step();
    // Loads the real list and drops its last record, leaving two against the three footer entries.
    // The loader's own result is passed on, so 13 comes from the mismatch and not from the
    // reading. pop_back needs at least one loaded title.
    step.readTitleList = [](std::vector<IwTitleFeature>& titles, const IwFileIndexModule& index, std::string note) {
        const std::int32_t result = loadNoteTitleFeatureList(titles, index, std::move(note));
        titles.pop_back();
        return result;
    };
    IwDataFile dataFile;
    EXPECT_EQ(runRewriteStep(step, dataFile, common, path, folder.file("none.bak")), 13);
    EXPECT_EQ(iw::test::readFileBytes(path), before);
}

// A first run without failures counts the writes, then each write fails once in a run of its own.
// The note is written afresh before every run, because the counting run has upgraded it.
TEST_F(LateNoteChain, AWriteFailureAtEachWritePointOfEachStepLeavesTheNote) {
    struct Row {
        const char* version;
        OldNotePlan (*plan)();
        std::int32_t (*step)(IwDataFile&, IwCommon&, std::string, std::string);
    };
    const Row rows[] = {{"IW_FILE_VER_20210009", note20210009, updateFile7},
                        {"IW_FILE_VER_20210010", note20210009, updateFile8},
                        {"IW_FILE_VER_20220011", note20210009, updateFile9},
                        {"IW_FILE_VER_20220013", note20220013, updateNote14},
                        {"IW_FILE_VER_20230014", note20220013, updateNote15}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        OldNotePlan plan = row.plan();
        plan.version = row.version;
        const std::string before = buildOldNote(plan).file.bytes();
        int writes = 0;
        {
            iw::test::writeFileBytes(path, before);
            // This seam ends with its scope, so the failing runs below do not go through the
            // counter.
            test::SystemCallSeam seam;
            seam.calls().fwrite = [&writes](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
                ++writes;
                return std::fwrite(data, size, count, stream);
            };
            ASSERT_EQ(run(row.step), 0);
        }
        // A small count would mean the step took a short path or the seam saw nothing, and the
        // loop would then prove little.
        ASSERT_GT(writes, 10);
        for (int failing = 0; failing < writes; ++failing) {
            iw::test::writeFileBytes(path, before);
            test::SystemCallSeam seam;
            int call = 0;
            seam.calls().fwrite = [&](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
                // Exactly one write fails and the later ones work again, so an error that the step
                // forgot would show as result 0 or as a changed note.
                if (call++ != failing) return std::fwrite(data, size, count, stream);
                errno = ENOSPC;
                // Both returns of the lambda must have the same type, so a plain 0 would not
                // compile. Zero items written is how fwrite reports the failure.
                return std::size_t{0};
            };
            EXPECT_NE(run(row.step), 0) << "write " << failing;
            EXPECT_EQ(iw::test::readFileBytes(path), before) << "write " << failing;
        }
    }
}

}  // namespace
}  // namespace notecore
