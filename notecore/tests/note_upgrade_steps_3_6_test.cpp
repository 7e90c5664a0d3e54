// Upgrade steps 3 to 6 end to end on builder-made notes of 20200005 to 20200008, the chain from
// 20200005 to 20210009, step 6's layer sequences, user styles and backups, and the rule each
// step follows when the close after a failure fails too.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_3_6.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "system_call_seam.h"
#include "upgrade_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::OldNotePlan;
using iw::test::readFileBytes;
using iw::test::StrokeBlockForm;
using iw::test::StrokeLayout;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using Step = std::int32_t (*)(IwDataFile&, IwCommon&, std::string);

// updateFile6 takes a fourth argument, the backup path, so it doesn't fit the Step signature. This
// adapter lets the tables below run step 6 like the others. The tests that use it create no file
// under the .bak name, so step 6 runs there without a backup.
std::int32_t step6WithBackupBeside(IwDataFile& dataFile, IwCommon& common, std::string path) {
    // The backup name gets its own statement because the call below moves path. Built inside that
    // argument list, it could read a string already moved from, as the order in which arguments
    // are evaluated is unspecified.
    const std::string backup = path + ".bak";
    return updateFile6(dataFile, common, std::move(path), backup);
}

const std::string kSourceStar = "0,0,0,0,0,0,0,0,0,0,1";
// The FIVESTAR text step 3 must write on page 1. It is compared as a whole string, so a change in
// number format or separator fails the tests too.
const std::string kStrokeStar = "10,11,12,13,14,15,16,17,18,19,1";

// The page values a rewritten page block holds when the source block lacks them.
const std::map<std::string, std::string> kPageDefaults = {
    {"PAGESTYLE", "none"},   {"PAGESTYLEMD5", "0"},   {"LAYERINFO", "none"},        {"LAYERSEQ", "nolayer"},
    {"THUMBNAILTYPE", "0"},  {"RECOGNSTATUS", "0"},   {"PAGEID", "none"},           {"RECOGNTYPE", "0"},
    {"RECOGNFILESTATUS", "0"}, {"RECOGNLANGUAGE", "none"}, {"ORIENTATION", "1000"}, {"PAGEMACHINETYPE", "none"}};

// threePageNote with page 1 holding every page key, page 2 none beyond PAGESTYLE and the
// offsets (LAYERSEQ dropped), and page 3 keys the page record has no member for.
OldNotePlan stepNote(std::string version, StrokeLayout layout) {
    OldNotePlan plan = test::threePageNote(std::move(version), layout, StrokeBlockForm::LengthFirst);
    // Several values differ on purpose from kPageDefaults, such as THUMBNAILTYPE "2" against "0"
    // and PAGEID "P-one" against "none". A step that lost them and wrote the default would
    // therefore be noticed.
    plan.pages[0].extraItems = {{"PAGESTYLEMD5", "0"},    {"THUMBNAILTYPE", "2"},  {"RECOGNSTATUS", "1"},
                                {"PAGEID", "P-one"},      {"RECOGNTYPE", "3"},     {"RECOGNFILESTATUS", "1"},
                                {"RECOGNLANGUAGE", "en_US"}, {"ORIENTATION", "1000"}, {"PAGEMACHINETYPE", "KESTREL"}};
    // Without these two keys in the source, the rewritten page 2 must fall back to LAYERSEQ
    // "nolayer" and LAYERINFO "none".
    plan.pages[1].droppedKeys = {"LAYERSEQ", "LAYERINFO"};
    // Neither this key nor DISABLE is in kPageDefaults, so rewrittenValues leaves both out of what
    // it expects of page 3.
    plan.pages[2].extraItems.push_back({"PAGETEXTBOX", "box"});
    plan.pages[2].extraItems.push_back({"DISABLE", "1"});
    return plan;
}

// The values of one page block, split because FIVESTAR may occur more than once. A map would keep
// one entry per key, so the FIVESTAR values go to a vector that keeps their number and order.
struct PageValues {
    std::map<std::string, std::string> values;
    std::vector<std::string> fiveStars;
};

// Walks the key and value pairs in block order. If a key other than FIVESTAR came twice, the later
// value would win.
PageValues valuesOf(const test::PageSnapshot& page) {
    PageValues split;
    for (const auto& [key, value] : page.values) {
        if (key == "FIVESTAR") split.fiveStars.push_back(value);
        else split.values[key] = value;
    }
    return split;
}

// What a rewrite makes of a source page block: every key of the page record, the source's
// value where it had one, and no key the record lacks.
std::map<std::string, std::string> rewrittenValues(const test::PageSnapshot& source) {
    // Starting from the defaults gives the full key set, and the loop then overwrites what the
    // source knows. For page 1, THUMBNAILTYPE begins as "0" and becomes "2"; for page 2, LAYERSEQ
    // stays "nolayer". FIVESTAR isn't part of the result, since valuesOf has set it apart.
    std::map<std::string, std::string> expected = kPageDefaults;
    for (const auto& [key, value] : valuesOf(source).values) {
        // The contains test must come before operator[], which would otherwise insert PAGETEXTBOX
        // and DISABLE as new keys.
        if (expected.contains(key)) expected[key] = value;
    }
    return expected;
}

// Clears what the test checks on its own (page values and FIVESTAR, footer keys) so that
// expectSameContent compares the rest: FILE_FEATURE, styles, keywords, titles, layers, strokes.
void clearCheckedParts(test::NoteSnapshot& snapshot) {
    // This empties the snapshot in place, so call it after the footer and page checks have been
    // made; later ones would compare nothing.
    snapshot.footerKeys.clear();
    for (test::PageSnapshot& page : snapshot.pages) page.values.clear();
}

// The exact footer of a rewritten stepNote. It is compared as a vector, so order and duplicates
// count: pages first, then titles, keywords, FILE_FEATURE and the styles. A test that adds pages
// or used styles to the plan can't use expectRewrite with this list.
const std::vector<std::string> kRewrittenFooter = {
    "PAGE1", "PAGE2", "PAGE3", "TITLE_000100150005", "TITLE_000212000040", "KEYWORD_00010010", "KEYWORD_00030250",
    "FILE_FEATURE", "STYLE_style_dots", "STYLE_style_white"};

// Checks the note at path after step against the source snapshot.
void expectRewrite(const test::NoteSnapshot& source, const std::string& path, std::string_view target,
                   bool fiveStarsFromStrokes) {
    EXPECT_EQ(readFileVersion(path.c_str()), target);
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), target));
    // The steps build the new note in a sibling named path plus ".update". After a success nothing
    // may be left under that name.
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());

    test::NoteSnapshot after = test::readNoteSnapshot(path);
    EXPECT_EQ(after.footerKeys, kRewrittenFooter);
    // The loop indexes both page lists with one index, so unequal sizes must stop here. ASSERT
    // leaves only this helper; the calling test goes on, with the failure recorded.
    ASSERT_EQ(after.pages.size(), source.pages.size());
    for (std::size_t index = 0; index < after.pages.size(); ++index) {
        SCOPED_TRACE("page " + std::to_string(index + 1));
        const PageValues page = valuesOf(after.pages[index]);
        EXPECT_EQ(page.values, rewrittenValues(source.pages[index]));
        const std::vector<std::string> kept = valuesOf(source.pages[index]).fiveStars;
        // With fiveStarsFromStrokes, page 1 must hold exactly one FIVESTAR, the one made from its
        // strokes, and other pages none, whatever the source listed. Without the flag, each page
        // must keep the source's values in their order.
        const std::vector<std::string> made = index == 0 ? std::vector{kStrokeStar} : std::vector<std::string>{};
        EXPECT_EQ(page.fiveStars, fiveStarsFromStrokes ? made : kept);
    }
    // source is const and the caller still needs it, so the clearing works on a copy.
    test::NoteSnapshot expected = source;
    clearCheckedParts(expected);
    clearCheckedParts(after);
    test::expectSameContent(expected, after);
}

// One row per step: the version and stroke layout to build, the function to run, the version it
// must write, and whether it makes FIVESTAR anew from the strokes instead of keeping the source's.
struct StepCase {
    std::string name;
    std::string source;
    StrokeLayout layout;
    Step step;
    std::string target;
    bool fiveStarsFromStrokes;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures.
// Without it, the struct would be shown as raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// Members are initialised in the order they are declared, so folder must stay above path, which is
// made from it.
class UpgradeStepThreeToSix : public testing::TestWithParam<StepCase> {
protected:
    TempFolder folder;
    const std::string path = folder.file("old.note");
    IwDataFile dataFile;
    IwCommon common;
};

TEST_P(UpgradeStepThreeToSix, RewritesTheNoteInTheNextLayout) {
    const StepCase& c = GetParam();
    buildOldNote(stepNote(c.source, c.layout)).file.writeFile(path);
    // This snapshot has to be taken before the step runs, because the step replaces the note at
    // the same path.
    const test::NoteSnapshot before = test::readNoteSnapshot(path);
    ASSERT_EQ(before.pages.size(), 3u);
    // Checks the built note itself: step 3 needs strokes on page 1 to make a FIVESTAR from.
    ASSERT_EQ(before.pages[0].strokes.size(), 4u);

    ASSERT_EQ(c.step(dataFile, common, path), 0);

    expectRewrite(before, path, c.target, c.fiveStarsFromStrokes);
    EXPECT_TRUE(common.trails.empty());
    EXPECT_EQ(common.processPage, 3);  // the page in work, set page by page
    const test::NoteSnapshot after = test::readNoteSnapshot(path);
    // These literal checks repeat part of expectRewrite without going through rewrittenValues, so
    // an error in that helper or in kPageDefaults can't hide a wrong default.
    const PageValues bare = valuesOf(after.pages[1]);
    EXPECT_EQ(bare.values.at("LAYERSEQ"), "nolayer");
    EXPECT_EQ(bare.values.at("PAGEID"), "none");
    EXPECT_EQ(bare.values.at("ORIENTATION"), "1000");
    EXPECT_FALSE(valuesOf(after.pages[2]).values.contains("PAGETEXTBOX"));
}

// Step 3 goes from 20200005 straight to 20200007, the same target step 4 reaches from 20200006.
// Sources up to 20200006 use Layout016 strokes, and those from 20200007 on use Layout007.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpgradeStepThreeToSix,
    testing::Values(StepCase{"Step3", "IW_FILE_VER_20200005", StrokeLayout::Layout016, updateFile3,
                             "IW_FILE_VER_20200007", true},
                    StepCase{"Step4", "IW_FILE_VER_20200006", StrokeLayout::Layout016, updateFile4,
                             "IW_FILE_VER_20200007", false},
                    StepCase{"Step5", "IW_FILE_VER_20200007", StrokeLayout::Layout007, updateFile5,
                             "IW_FILE_VER_20200008", false},
                    StepCase{"Step6", "IW_FILE_VER_20200008", StrokeLayout::Layout007, step6WithBackupBeside,
                             "IW_FILE_VER_20210009", false}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// The chain as the dispatcher runs it: each step's output is the next step's input.
TEST(UpgradeChain, From20200005To20210009) {
    const TempFolder folder;
    const std::string path = folder.file("old.note");
    buildOldNote(stepNote("IW_FILE_VER_20200005", StrokeLayout::Layout016)).file.writeFile(path);
    const test::NoteSnapshot source = test::readNoteSnapshot(path);
    // updateFile4 is absent because step 3 already writes 20200007, which is step 5's input. Each
    // target here must be the source version of the next row's step.
    const std::pair<Step, std::string> chain[] = {{updateFile3, "IW_FILE_VER_20200007"},
                                                   {updateFile5, "IW_FILE_VER_20200008"},
                                                   {step6WithBackupBeside, "IW_FILE_VER_20210009"}};
    // One IwCommon serves the whole chain, while each step gets a new IwDataFile inside the loop.
    // State left in common by one step must therefore not disturb the next.
    IwCommon common;
    bool first = true;
    for (const auto& [step, target] : chain) {
        SCOPED_TRACE(target);
        IwDataFile dataFile;
        ASSERT_EQ(step(dataFile, common, path), 0);
        // Step 3 makes page 1's FIVESTAR from its five-star stroke; the later steps keep it.
        test::NoteSnapshot expected = source;
        // Every round compares with the first source, not with the previous output, so a loss in
        // any step shows. From the second round on, page 1's FIVESTAR in that source is out of
        // date and is replaced by the text step 3 made. Pages 2 and 3 are left alone, so the test
        // relies on their having no FIVESTAR in the source.
        if (!first) {
            for (auto& [key, value] : expected.pages[0].values)
                if (key == "FIVESTAR") value = kStrokeStar;
        }
        expectRewrite(expected, path, target, first);
        first = false;
    }
}

// Step 5 on a page whose recognition, link and id-table blocks are set.
TEST(UpgradeStepFive, CarriesThePageDataBlocks) {
    const TempFolder folder;
    const std::string path = folder.file("old.note");
    OldNotePlan plan = stepNote("IW_FILE_VER_20200007", StrokeLayout::Layout007);
    // The explicit lengths keep the zero bytes inside the text: 5 + 1 + 5 = 11 for the first and 6
    // for the last. Built from the literal alone, the first string would end after "hello". The
    // blocks thus prove that a step copies by length and doesn't stop at a zero byte.
    const std::map<std::string, std::string> blocks = {{"RECOGNTEXT", std::string("hello\0world", 11)},
                                                       {"RECOGNFILE", iw::test::randomBytes(300, 3)},
                                                       {"IDTABLE", iw::test::randomBytes(40, 4)},
                                                       {"EXTERNALLINKINFO", std::string("a,b\0|c", 6)}};
    plan.pages[1].dataBlocks.assign(blocks.begin(), blocks.end());
    const iw::test::OldNote note = buildOldNote(plan);
    note.file.writeFile(path);
    IwDataFile dataFile;
    IwCommon common;

    ASSERT_EQ(updateFile5(dataFile, common, path), 0);

    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    IwDataFile reader;
    ASSERT_TRUE(reader.init_datafile(path));
    IwPageFeature page;
    // Page numbers start at 1 here, so page 2 is plan.pages[1], the page given the blocks above.
    ASSERT_EQ(reader.fileLoad().fetchPageFeature(page, 2, PageFeatureMask::allButStrokes()), 0);
    const std::map<std::string, std::int32_t> offsets = {{"RECOGNTEXT", page.m_recogntext},
                                                         {"RECOGNFILE", page.m_recognfile},
                                                         {"IDTABLE", page.m_idtable},
                                                         {"EXTERNALLINKINFO", page.m_externallinkinfo}};
    for (const auto& [key, bytes] : blocks) {
        SCOPED_TRACE(key);
        const std::int32_t offset = offsets.at(key);
        // A block that was dropped has no positive offset, so this stops the test before it reads
        // from a meaningless place.
        ASSERT_GT(offset, 0);
        std::string copy(bytes.size(), '\0');
        ASSERT_TRUE(readDataFromFile(path.c_str(), offset, copy.data(), copy.size()));
        EXPECT_EQ(copy, bytes);
    }
}

// The backup path has the same form that step6WithBackupBeside builds, but here a test can write a
// file there or pass another path. UpgradeStepSixBackup derives from this fixture.
class UpgradeStepSix : public testing::Test {
protected:
    TempFolder folder;
    const std::string path = folder.file("old.note");
    const std::string backup = folder.file("old.note.bak");
    IwDataFile dataFile;
    IwCommon common;
};

TEST_F(UpgradeStepSix, AddsTheBackgroundLayerAndFindsUserStylesWithTheirMd5) {
    OldNotePlan plan = stepNote("IW_FILE_VER_20200008", StrokeLayout::Layout007);
    // The four pages cover the four forms of LAYERSEQ. "none" becomes "BGLAYER", an empty value
    // becomes ",BGLAYER", a missing key becomes "nolayer", and "MAINLAYER," becomes
    // "MAINLAYER,BGLAYER".
    plan.pages[0].layerSeq = "none";
    plan.pages[1].layerSeq = "";
    // stepNote drops LAYERSEQ from page 2. That has to be undone, or the empty value set above
    // would never reach the file and the page would count as one without the key.
    plan.pages[1].droppedKeys.clear();
    plan.pages[2].droppedKeys = {"LAYERSEQ"};
    // The two bitmaps have different sizes, so the check at the end can tell which style the page
    // got.
    const std::string withMd5 = test::layerBitmap(12000), withoutMd5 = test::layerBitmap(13000);
    plan.styles.push_back({"STYLE_user_abcf00d", withMd5});
    plan.styles.push_back({"STYLE_user_abc", withoutMd5});
    // The page has no background of its own and names its style "user_abc" with md5 "f00d". Step 6
    // must join the two and find STYLE_user_abcf00d, although STYLE_user_abc exists as well.
    plan.pages.push_back({.pageStyle = "user_abc", .mainLayer = test::layerBitmap(100), .bgLayer = "",
                          .layerSeq = "MAINLAYER,", .extraItems = {{"PAGESTYLEMD5", "f00d"}}});
    buildOldNote(plan).file.writeFile(path);
    const test::NoteSnapshot before = test::readNoteSnapshot(path);
    // Before the step, the snapshot shows page 4 with the style found by the bare name. The
    // opposite result after the step therefore comes from step 6 and not from the way the snapshot
    // is read.
    ASSERT_EQ(before.pages[3].layers.back().bitmap, std::vector<unsigned char>(withoutMd5.begin(), withoutMd5.end()));
    const LogCapture log;

    ASSERT_EQ(updateFile6(dataFile, common, path, backup), 0);

    const test::NoteSnapshot after = test::readNoteSnapshot(path);
    std::vector<std::string> sequences;
    for (const test::PageSnapshot& page : after.pages) sequences.push_back(valuesOf(page).values.at("LAYERSEQ"));
    EXPECT_THAT(sequences, ElementsAre("BGLAYER", ",BGLAYER", "nolayer", "MAINLAYER,BGLAYER"));
    ASSERT_EQ(after.pages[3].layers.back().key, "BGLAYER");
    EXPECT_EQ(after.pages[3].layers.back().bitmap, std::vector<unsigned char>(withMd5.begin(), withMd5.end()));
    // Contains needs one message equal to this text byte for byte, so any change to the logged
    // wording must be made here too.
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                Contains("\xE8\xBF\x87\xE6\xB8\xA1\xE7\x89\x88\xE6\x9C\xAC,nolayer\xE8\xA1\xA8\xE7\xA4\xBA"
                         "\xE6\x89\x80\xE6\x9C\x89\xE5\x9B\xBE\xE5\xB1\x82\xE5\x85\xB3\xE9\x97\xAD,"
                         "\xE6\x97\xA0\xE9\x9C\x80\xE5\xA4\x84\xE7\x90\x86"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("need add bglayer. page:4"));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
}

enum class NoteState { Missing, Sound, Damaged };

// backup says whether a backup file is written, and backupIsTheNote passes the note's own path as
// the backup path. An empty line means that no error message is checked.
struct BackupCase {
    std::string name;
    NoteState note;
    bool backup;
    bool backupIsTheNote;
    int result;
    std::string line;
};

void PrintTo(const BackupCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in next to the one UpgradeStepSix already has.
class UpgradeStepSixBackup : public UpgradeStepSix, public testing::WithParamInterface<BackupCase> {};

TEST_P(UpgradeStepSixBackup, ChecksTheNoteAndItsBackupFirst) {
    const BackupCase& c = GetParam();
    const auto sound = buildOldNote(stepNote("IW_FILE_VER_20200008", StrokeLayout::Layout007));
    auto backupNote = stepNote("IW_FILE_VER_20200008", StrokeLayout::Layout007);
    backupNote.pages.pop_back();  // tells the backup's content from the note's
    if (c.note != NoteState::Missing) {
        iw::test::NoteFileBuilder file = sound.file;
        // Overwrites the last four bytes of the file, the same place that Damage::Footer changes
        // further down.
        if (c.note == NoteState::Damaged) file.patchInt32(file.size() - 4, 7);
        file.writeFile(path);
    }
    if (c.backup) buildOldNote(backupNote).file.writeFile(backup);
    const LogCapture log;

    EXPECT_EQ(updateFile6(dataFile, common, path, c.backupIsTheNote ? path : backup), c.result);

    if (!c.line.empty()) {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(c.line));
    }
    // Checked before the early return, so a step that fails must leave no sibling behind either.
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    if (c.result != 0) return;
    // After a success the backup is gone, whether it was used or not. When the backup path is the
    // note itself, the version check below shows that the note wasn't deleted as its own backup.
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20210009");
    // Two pages prove that the content came from the backup, which was built one page shorter;
    // three prove that the note's own content was used.
    EXPECT_EQ(test::readNoteSnapshot(path).pages.size(), c.note == NoteState::Damaged ? 2u : 3u);
}

// A missing note gives 35 even though a good backup lies beside it: the backup stands in for a
// damaged note, not for an absent one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeStepSixBackup,
    testing::Values(BackupCase{"MissingNote", NoteState::Missing, true, false, 35, "src file not exist"},
                    BackupCase{"DamagedNoteTakesItsBackup", NoteState::Damaged, true, false, 0, ""},
                    BackupCase{"DamagedNoteWithoutBackup", NoteState::Damaged, false, false, 35,
                               "updateFileCheck error"},
                    BackupCase{"SoundNoteDropsItsBackup", NoteState::Sound, true, false, 0, ""},
                    BackupCase{"BackupPathThatIsTheNote", NoteState::Sound, false, true, 0, ""}),
    [](const testing::TestParamInfo<BackupCase>& info) { return info.param.name; });

// What a failed close after a failure gives, per step: the note is damaged in one place, and
// every close of the sibling fails.
enum class Damage { Footer, Page2, Style };

// result is the code the step must return when the damage makes it fail and the close of the
// sibling then fails as well.
struct CloseCase {
    std::string name;
    Step step;
    std::string source;
    Damage damage;
    int result;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class UpgradeStepCloseFailure : public testing::TestWithParam<CloseCase> {
protected:
    TempFolder folder;
    const std::string path = folder.file("old.note");
    IwDataFile dataFile;
    IwCommon common;
};

TEST_P(UpgradeStepCloseFailure, FollowsTheStepsRule) {
    const CloseCase& c = GetParam();
    // Comparing the version strings works because they share a prefix and have eight digits each,
    // so text order is number order. 20200005 and 20200006 get Layout016, the later ones
    // Layout007.
    const bool oldRecords = c.source < std::string("IW_FILE_VER_20200007");
    iw::test::OldNote note = buildOldNote(stepNote(c.source, oldRecords ? StrokeLayout::Layout016 : StrokeLayout::Layout007));
    switch (c.damage) {
    // The value written is 100 bytes beyond the end of the file, so no footer can be read there.
    case Damage::Footer: note.file.patchInt32(note.file.size() - 4, note.file.size() + 100); break;
    // Changes a single byte behind the block's first four, which stay as they were.
    case Damage::Page2: note.file.patchBytes(note.pageBlocks[1] + 4, "x"); break;
    case Damage::Style: note.file.patchInt32(note.styleBlocks[0], 1 << 30); break;  // past the end
    }
    note.file.writeFile(path);
    const std::string original = readFileBytes(path);
    const std::string sibling = path + ".update";
    test::SystemCallSeam seam;
    // The path is looked up before the close, since the descriptor is invalid afterwards. The
    // stream is really closed, so nothing leaks, and errno is set last because the real fclose may
    // change it. Other files get their true result. The lambda holds sibling by reference, so
    // sibling must stay declared above seam.
    seam.calls().fclose = [&sibling](std::FILE* stream) {
        const bool isSibling = test::pathOfDescriptor(fileno(stream)) == sibling;
        const int result = std::fclose(stream);
        if (!isSibling) return result;
        errno = EIO;
        return EOF;
    };
    const LogCapture log;

    EXPECT_EQ(c.step(dataFile, common, path), c.result);

    // Shows that the failing close was really reached; a matching result code alone wouldn't prove
    // it.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fclose error"));
    seam.calls() = realSystemCalls();
    // However the step fails, the note at path must keep every byte it had.
    EXPECT_EQ(readFileBytes(path), original);
}

// Step 4 returns 25 for both kinds of damage tried on it, while steps 3 and 5 return a code that
// depends on the damage: 14 for the footer, 13 for the page, and 25 or 32 for the style. Step 6
// has no footer row, because its check of the note comes first and, without a backup, ends with
// 35.
INSTANTIATE_TEST_SUITE_P(
    Rules, UpgradeStepCloseFailure,
    testing::Values(CloseCase{"Step3Footer", updateFile3, "IW_FILE_VER_20200005", Damage::Footer, 14},
                    CloseCase{"Step4Footer", updateFile4, "IW_FILE_VER_20200006", Damage::Footer, 25},
                    CloseCase{"Step5Footer", updateFile5, "IW_FILE_VER_20200007", Damage::Footer, 14},
                    CloseCase{"Step3Page", updateFile3, "IW_FILE_VER_20200005", Damage::Page2, 13},
                    CloseCase{"Step4Page", updateFile4, "IW_FILE_VER_20200006", Damage::Page2, 25},
                    CloseCase{"Step5Page", updateFile5, "IW_FILE_VER_20200007", Damage::Page2, 13},
                    CloseCase{"Step6Page", step6WithBackupBeside, "IW_FILE_VER_20200008", Damage::Page2, 13},
                    CloseCase{"Step3Style", updateFile3, "IW_FILE_VER_20200005", Damage::Style, 25},
                    CloseCase{"Step5Style", updateFile5, "IW_FILE_VER_20200007", Damage::Style, 32}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST(UpgradeStepsThreeAndFour, MissingNote) {
    const TempFolder folder;
    const std::string path = folder.file("missing.note");
    IwCommon common;
    const std::pair<Step, std::pair<int, std::string>> rows[] = {{updateFile3, {21, "file not exists"}},
                                                                 {updateFile4, {30, "init data file error"}}};
    for (const auto& [step, expected] : rows) {
        // A new capture for each row keeps the first step's message from satisfying the second
        // step's check.
        const LogCapture log;
        IwDataFile dataFile;
        EXPECT_EQ(step(dataFile, common, path), expected.first);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(expected.second));
        // A step that can't open its source must not have created the sibling.
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    }
}

// Steps from 4 on log every STYLE_ entry before they test its offset; step 3 does not, and it
// logs a page without strokes as a warning.
TEST(UpgradeStepLogs, StyleEntriesAndPagesWithoutStrokes) {
    const std::pair<Step, std::string> rows[] = {{updateFile3, "IW_FILE_VER_20200005"},
                                                 {updateFile4, "IW_FILE_VER_20200006"}};
    for (const auto& [step, version] : rows) {
        SCOPED_TRACE(version);
        const TempFolder folder;
        const std::string path = folder.file("old.note");
        OldNotePlan plan = stepNote(version, StrokeLayout::Layout016);
        plan.styles.push_back({"STYLE_unused", ""});  // offset 0
        buildOldNote(plan).file.writeFile(path);
        IwDataFile dataFile;
        IwCommon common;
        const LogCapture log;
        ASSERT_EQ(step(dataFile, common, path), 0);
        const auto info = log.messages(google::GLOG_INFO);
        const auto styleLines = std::count(info.begin(), info.end(), "have style data");
        const bool step3 = version == "IW_FILE_VER_20200005";
        // The three lines of step 4 are STYLE_style_dots and STYLE_style_white from stepNote plus
        // STYLE_unused, which is logged although its offset is 0.
        EXPECT_EQ(styleLines, step3 ? 0 : 3);
        EXPECT_THAT(log.messages(step3 ? google::GLOG_WARNING : google::GLOG_INFO), Contains("page has no path data"));
        // Logged or not, an entry with offset 0 must not reach the new footer.
        EXPECT_THAT(test::readNoteSnapshot(path).footerKeys, Not(Contains("STYLE_unused")));
    }
}

}  // namespace
}  // namespace notecore
