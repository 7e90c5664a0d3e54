// The file copy, check and cleanup exports: what each answers and what each leaves on disk.

#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using iw::test::readFileBytes;
using iw::test::TempFolder;
using iw::test::writeFileBytes;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Hands back the path it wrote, so a call can stand directly inside a table of cases.
std::string writeSound(const TempFolder& folder, const std::string& name, std::string_view version) {
    const std::string path = folder.file(name);
    iw::test::soundNote(version, 2).file.writeFile(path);
    return path;
}

TEST(SyncFileExport, AppendsOnlyWhatALongerSourceGained) {
    TempFolder folder;
    const std::string source = folder.file("source.note"), copy = folder.file("copy.note");
    writeFileBytes(source, "0123456789tailXXXX");
    writeFileBytes(copy, "0123456789tail");

    iw::test::LogCapture log;
    // The first argument is the file copied from. Here that is the 14-byte file and the target
    // holds 18 bytes, so the call is refused and the longer file keeps its four extra bytes.
    EXPECT_FALSE(syncFile(copy.c_str(), source.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(HasSubstr("src fileLen is less than dest fileLen")));
    EXPECT_EQ(readFileBytes(source), "0123456789tailXXXX");

    // One path as both source and target means equal lengths: nothing is left to append, and that
    // counts as success.
    EXPECT_TRUE(syncFile(copy.c_str(), copy.c_str()));
    EXPECT_EQ(readFileBytes(copy), "0123456789tail");

    // With the roles the right way round the source is 4 bytes longer, so the copy has to gain
    // "XXXX" to match it.
    EXPECT_TRUE(host_syncFile(source.c_str(), copy.c_str()));
    EXPECT_EQ(readFileBytes(copy), readFileBytes(source));
}

TEST(SyncFileExport, EmptySourcePathFailsWithoutAnEndLine) {
    iw::test::LogCapture log;
    EXPECT_FALSE(syncFile("", "/tmp/x"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("para is empty."));
    // The missing end line shows that the refusal leaves the function before its normal way out.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Not(Contains(HasSubstr("syncFile End."))));
}

TEST(UpdateCheckExport, AnswersByVersion) {
    TempFolder folder;
    // Long enough that the answer -1 comes from what the version field holds, not from a file too
    // short to have one.
    writeFileBytes(folder.file("text.note"), "just some text, long enough to have a version field");
    // Four answers are told apart: 0 for the current version, 1 for an older file, -2 for a newer
    // one, and -1 both for a file without a readable version and for a missing one.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {writeSound(folder, "current.note", "IW_FILE_VER_20260016"), 0},
        {writeSound(folder, "older.note", "IW_FILE_VER_20230015"), 1},
        {writeSound(folder, "newer.note", "IW_FILE_VER_20270017"), -2},
        {folder.file("text.note"), -1},
        {folder.file("missing.note"), -1},
    };
    for (const auto& [path, code] : cases) EXPECT_EQ(updateCheck(path.c_str()), code) << path;
}

TEST(VerifyFileUsefulExport, SoundOlderPassesWithAWarningBrokenAndMissingFail) {
    TempFolder folder;
    const std::string older = writeSound(folder, "older.note", "IW_FILE_VER_20230015");
    iw::test::LogCapture log;
    EXPECT_TRUE(verifyFileUseful(older.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains(HasSubstr("file need update.")));

    iw::test::SampleNote broken = iw::test::soundNote("IW_FILE_VER_20260016", 2);
    // The last four bytes of a note hold the footer's offset. Pointing them 100 bytes past the end
    // breaks the file without changing its length or its version.
    broken.file.patchInt32(broken.file.size() - 4, broken.file.size() + 100);
    broken.file.writeFile(folder.file("broken.note"));
    EXPECT_FALSE(verifyFileUseful(folder.file("broken.note").c_str()));
    EXPECT_FALSE(verifyFileUseful(folder.file("missing.note").c_str()));
}

TEST(HorizontalCheckExport, NoteWithoutTheKeyDoesNotAsk) {
    TempFolder folder;
    const std::string note = writeSound(folder, "plain.note", "IW_FILE_VER_20260016");
    EXPECT_FALSE(checkIfNeedGenerateHorizontalMarkPage(note.c_str()));
    // A missing file gives the same false as a note without the key, so the answer alone does not
    // tell the two apart.
    EXPECT_FALSE(checkIfNeedGenerateHorizontalMarkPage(folder.file("missing.mark").c_str()));
}

TEST(DefragFileExport, RemovesLeftoversButNeverTheNoteOrAFolder) {
    TempFolder folder;
    const std::string note = folder.file("a.note"), backup = folder.file("a.note.bak");
    // Nothing exists on disk yet: having no leftovers to remove is a success.
    EXPECT_TRUE(defragFile(note.c_str(), backup.c_str(), 7));

    writeFileBytes(note, "note");
    writeFileBytes(backup, "backup");
    writeFileBytes(note + ".defrag", "defrag");
    // Two files go: the backup named by the caller and the one whose name is the note's path plus
    // ".defrag", which the caller does not pass.
    EXPECT_TRUE(defragFile(note.c_str(), backup.c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_FALSE(std::filesystem::exists(note + ".defrag"));

    std::filesystem::create_directory(folder.file("dir"));
    // The note itself is passed as its own backup, then a folder. Both calls still answer true, so
    // what was spared shows only on disk, in the checks below.
    EXPECT_TRUE(defragFile(note.c_str(), note.c_str(), 0));
    EXPECT_TRUE(defragFile(note.c_str(), folder.file("dir").c_str(), 0));
    EXPECT_EQ(readFileBytes(note), "note");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("dir")));
}

}  // namespace
