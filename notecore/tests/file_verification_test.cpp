// The container checks: a current file checked whole by both checks, what each check skips or
// refuses, and how versions older or newer than the library are judged.

#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::soundNote;
using iw::test::TempFolder;
using testing::Contains;
using testing::IsEmpty;
using testing::StartsWith;

constexpr std::string_view kOlder = "IW_FILE_VER_20230015";
constexpr std::string_view kNewer = "IW_FILE_VER_20270017";

// A current file whose footer holds FILE_FEATURE and the items given, as text; they may name
// the footer's own offset.
NoteFileBuilder withFooterItems(const std::function<NoteFileBuilder::TextItems(std::int32_t footer)>& items) {
    NoteFileBuilder file;
    file.header("note", kCurrentFileVersion);
    const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    // Values are text, so a row can hold "none" or a negative number as well as an offset.
    NoteFileBuilder::TextItems footerItems{{"FILE_FEATURE", std::to_string(feature)}};
    // Nothing is written between this call and the footer block, so the file's size at this point
    // is exactly the offset where the footer will start.
    for (auto& item : items(file.size())) footerItems.push_back(std::move(item));
    file.tail("tail", file.moduleBlock(footerItems));
    return file;
}

// Starts from a new sound note on each call, so one damage cannot carry over into another row.
NoteFileBuilder damaged(const std::function<void(iw::test::SampleNote&)>& damage) {
    iw::test::SampleNote note = soundNote(kCurrentFileVersion, 2);
    damage(note);
    return note.file;
}

// Lets the footer's length word reach past the end of the file by overlap bytes.
NoteFileBuilder footerOverlapping(int overlap) {
    // The length word takes 4 bytes, so size - footer - 4 is what remains behind it. With a footer
    // at 1000 in a file of 1100 bytes that is 96: a length of 96 ends exactly at the end of the
    // file, and an overlap of 1 makes it 97, one byte too many.
    return damaged([overlap](auto& note) { note.file.patchInt32(note.footer, note.file.size() - note.footer - 4 + overlap); });
}

// Lets the length word of the first block the footer names reach past the end by overlap bytes.
NoteFileBuilder blockOverlapping(int overlap) {
    return damaged([overlap](auto& note) { note.file.patchInt32(note.feature, note.file.size() - note.feature - 4 + overlap); });
}

// Holds a separate result and error for each check, because the two disagree on some files:
// without the tail word, the note check fails and the check at a given version passes. An empty
// error text means that no error line may be logged at all.
struct StructureRow {
    std::string name;
    NoteFileBuilder file;
    bool noteUseful;
    std::string noteError;  // the start of the error line verifyNoteFileUseful logs
    bool usefulWithVersion;
    std::string withVersionError;
};

// Makes a failing case print its short name; without it the test library would dump the row's raw
// bytes.
void PrintTo(const StructureRow& row, std::ostream* out) { *out << row.name; }

class Structure : public testing::TestWithParam<StructureRow> {
protected:
    // Compares the start of a line because several messages go on with an errno or a file size,
    // which differ between runs and rows.
    static void expectError(const LogCapture& log, const std::string& error) {
        if (error.empty()) EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
        else EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(StartsWith(error)));
    }

    TempFolder folder;
    const std::string path = folder.file("a.note");
};

TEST_P(Structure, IsJudgedByBothChecks) {
    const StructureRow& row = GetParam();
    row.file.writeFile(path);
    {
        // The inner block gives the first check a log of its own, so its error line cannot satisfy
        // the expectation for the second.
        LogCapture log;
        EXPECT_EQ(verifyNoteFileUseful(path.c_str()), row.noteUseful);
        expectError(log, row.noteError);
    }
    LogCapture log;
    EXPECT_EQ(verifyFileUsefulWithVersion(path.c_str(), kCurrentFileVersion), row.usefulWithVersion);
    expectError(log, row.withVersionError);
}

std::vector<StructureRow> structureRows() {
    std::vector<StructureRow> rows{
        {"Sound", soundNote(kCurrentFileVersion, 2).file, true, "", true, ""},
        {"NoTailWord", damaged([](auto& note) { note.file.patchBytes(note.file.size() - 8, "liat"); }), false,
         "file tail string error", true, ""},
        {"FooterOffsetFourBeforeTheEnd",
         damaged([](auto& note) { note.file.patchInt32(note.file.size() - 4, note.file.size() - 4); }), false,
         "file tail site data value error", false, "content size read file failed-----errno:"},
        {"FooterOffsetNegative", damaged([](auto& note) { note.file.patchInt32(note.file.size() - 4, -1); }), false,
         "file tail site data value error", false, "file tail site data value error nSite:-1 fileSize:"},
        {"ZeroDirtyAndNonNumberItemsAreSkipped",
         withFooterItems([](std::int32_t) -> NoteFileBuilder::TextItems {
             // Three items that must not be followed as offsets: a zero, a negative number under
             // DIRTY, which is a counter, and a text that is no number. The next row shows that a
             // negative number under a page key is an error.
             return {{"PAGE1", "0"}, {"DIRTY", "-77"}, {"STYLE_white", "none"}};
         }),
         true, "", true, ""},
        {"NegativeItem", withFooterItems([](std::int32_t) -> NoteFileBuilder::TextItems { return {{"PAGE1", "-5"}}; }),
         false, "tmpSite error", false, "tmpSite error"},
        {"ItemAboveTheFooter",
         withFooterItems([](std::int32_t footer) -> NoteFileBuilder::TextItems {
             // One above the footer's own offset, the smallest value on the wrong side: blocks
             // named by the footer lie before it.
             return {{"PAGE1", std::to_string(footer + 1)}};
         }),
         false, "data offset error", false, "data offset error"},
    };
    // Four bytes is the size of a length word. A check that compared offset plus length with the
    // file size and forgot that word would accept overlaps 1 to 4, since size - 4 + 4 still equals
    // size. An overlap of 5 would be refused even then.
    for (int overlap = 1; overlap <= 4; ++overlap) {
        const std::string by = std::to_string(overlap);
        // The place of the damage decides the message: an overlong footer fails as a failed read,
        // an overlong block as a negative rest.
        rows.push_back({"FooterOverlapsTheEndBy" + by, footerOverlapping(overlap), false,
                        "content size read file failed-----errno:", false, "content size read file failed-----errno:"});
        rows.push_back({"BlockOverlapsTheEndBy" + by, blockOverlapping(overlap), false,
                        "nRead is error cause it's negative:", false, "nRead is error cause it's negative:"});
    }
    return rows;
}

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores. That is why the loop above adds the overlap to it.
INSTANTIATE_TEST_SUITE_P(Files, Structure, testing::ValuesIn(structureRows()),
                         [](const auto& info) { return info.param.name; });

class Versions : public testing::Test {
protected:
    // A file of the version whose footer names a block far past its end.
    std::string brokenFile(std::string_view version) {
        iw::test::SampleNote note = soundNote(version);
        // Cuts off the old footer and tail, keeping the blocks before them. The feature offset
        // therefore still holds, and PAGE1 is the one bad item in the new footer.
        note.file.truncate(static_cast<std::size_t>(note.footer));
        const std::int32_t footer = note.file.footer({{"FILE_FEATURE", note.feature}, {"PAGE1", 999999}});
        note.file.tail("tail", footer);
        note.file.writeFile(path);
        return path;
    }
    // Writes to the same path as brokenFile, so a later call in a test replaces the file of an
    // earlier one.
    std::string soundFile(std::string_view version) {
        soundNote(version).file.writeFile(path);
        return path;
    }

    TempFolder folder;
    const std::string path = folder.file("a.note");
};

TEST_F(Versions, AnOlderFilePassesTheCurrentCheckWhateverItsFooterHolds) {
    brokenFile(kOlder);
    LogCapture log;
    // For an older version this check stops at the warning and does not judge the footer, so true
    // does not mean the file is intact. The two checks that follow do read the footer at the
    // file's own version and refuse it.
    EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains("file need update."));
    EXPECT_FALSE(verifyFileUsefulWithVersion(path.c_str(), kOlder));
    EXPECT_FALSE(verifyFileUseful(path.c_str()));
}

TEST_F(Versions, AnotherVersionFailsTheCheckAtAGivenVersion) {
    soundFile(kOlder);
    LogCapture log;
    EXPECT_FALSE(verifyFileUsefulWithVersion(path.c_str(), kCurrentFileVersion));
    soundFile(kNewer);
    EXPECT_FALSE(verifyFileUsefulWithVersion(path.c_str(), kCurrentFileVersion));
    // Exactly one line for each call, and the direction is told: an older file asks for a file
    // update, a newer one for an app update.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), testing::ElementsAre("file need update", "app need update"));
}

TEST_F(Versions, ANewerFileFailsEveryUsefulnessCheck) {
    soundFile(kNewer);
    LogCapture log;
    EXPECT_FALSE(verifyNoteFileUseful(path.c_str()));
    // Here the newer version is logged as a warning, while the check at a given version in the
    // test before logs the same text as an error.
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains("app need update"));
    EXPECT_FALSE(verifyFileUseful(path.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("verifyFileUseful file error"));
}

TEST_F(Versions, UsefulMeansSoundAtItsOwnVersion) {
    // The returned path is a temporary that lives until the end of the full expression, so its
    // c_str() is valid during the call.
    EXPECT_TRUE(verifyFileUseful(soundFile(kOlder).c_str()));
    EXPECT_TRUE(verifyFileUseful(soundFile(kCurrentFileVersion).c_str()));
    EXPECT_FALSE(verifyFileUseful(folder.file("missing.note").c_str()));
    EXPECT_FALSE(verifyFileUseful(""));
}

TEST(FooterCheck, LogsTheKeysAsOneDebugLineInFooterOrder) {
    TempFolder folder;
    const std::string path = folder.file("a.note");
    // Zero offsets are skipped by the offset check, yet their keys still have to appear in the
    // line.
    withFooterItems([](std::int32_t) { return NoteFileBuilder::TextItems{{"DIRTY", "0"}, {"PAGE1", "0"}}; }).writeFile(path);
    LogCapture log;
    EXPECT_TRUE(verifyFileUsefulWithVersion(path.c_str(), kCurrentFileVersion));
    std::vector<std::string> keyLines;
    // Picks out the key line, since the check may log other lines at the same level.
    for (const std::string& line : log.messages(google::GLOG_INFO))
        if (line.find("strKey") != std::string::npos) keyLines.push_back(line);
    // The beginning of the line is left open. The keys follow one another without a separator,
    // each led by "strKey:".
    EXPECT_THAT(keyLines, testing::ElementsAre(testing::EndsWith(") strKey:FILE_FEATUREstrKey:DIRTYstrKey:PAGE1")));
}

TEST(MissingFiles, AreRefusedWithTheirReason) {
    TempFolder folder;
    LogCapture log;
    EXPECT_FALSE(verifyNoteFileUseful(folder.file("missing.note").c_str()));
    EXPECT_FALSE(verifyFileUsefulWithVersion("", kCurrentFileVersion));
    // An empty path and a path without a file have different messages, in the order of the two
    // calls.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), testing::ElementsAre("filePath not exist", "ERROR para filePath is null"));
}

}  // namespace
}  // namespace notecore
