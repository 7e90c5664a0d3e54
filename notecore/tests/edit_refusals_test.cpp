// Edits and the in-place mark step refuse, before writing a byte, a note that is not sound and
// current for them: the call fails and the file keeps its bytes and its modification time. A
// footer value past the 32-bit range is no offset: the check refuses the file.

#include "IwProcess/IwFileProcess/iwdatafile/note_and_mark_step9.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/legacy_note.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <functional>

namespace notecore {
namespace {

using iw::test::readFileBytes;

constexpr std::string_view kCurrent = "IW_FILE_VER_20260016";

// A three-page note whose footer no longer names page 2: its key reads "PAGX2".
std::string pageMissingNote() {
    std::string bytes = iw::test::soundNote(kCurrent, 3, 40).file.bytes();
    const std::size_t key = bytes.rfind("<PAGE2:");
    bytes.replace(key + 1, 4, "PAGX");
    return bytes;
}

std::string damaged(std::string bytes) {
    bytes.replace(bytes.size() - 4, 4, iw::test::int32Bytes(3));  // a tail that names no footer
    return bytes;
}

std::string legacyNote() { return iw::test::buildLegacyNote({.pages = {{.pageNumber = 1}, {.pageNumber = 2}}}); }

struct Refused {
    const char* note;
    std::function<std::string()> bytes;
};

const Refused kRefusedNotes[] = {
    {"legacy", legacyNote},
    {"older", [] { return iw::test::soundNote("IW_FILE_VER_20230014", 3, 40).file.bytes(); }},
    {"damaged", [] { return damaged(iw::test::soundNote(kCurrent, 3, 40).file.bytes()); }},
    {"page missing", pageMissingNote},
};

struct Operation {
    const char* name;
    std::function<bool(const std::string& path)> run;
};

const Operation kEdits[] = {
    {"copy", [](const std::string& path) { return copyNotePage(path.c_str(), 2, path.c_str(), 3); }},
    {"move", [](const std::string& path) { return movePage(path.c_str(), 3, 2); }},
    {"remove", [](const std::string& path) { return removePage(path.c_str(), 2); }},
};

// Runs the operation on the note and expects it to fail with the file untouched.
void expectRefused(const std::string& bytes, const std::function<bool(const std::string&)>& operation,
                   const std::string& name) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("refused.note");
    iw::test::writeFileBytes(path, bytes);
    const utimbuf long_ago{1000000000, 1000000000};
    ASSERT_EQ(::utime(path.c_str(), &long_ago), 0);

    EXPECT_FALSE(operation(path)) << name;

    EXPECT_EQ(readFileBytes(path), bytes) << name;
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, long_ago.modtime) << name;
}

TEST(EditRefusals, NotesThatAreNotSoundAndCurrentAreLeftUntouched) {
    for (const Refused& note : kRefusedNotes) {
        const std::string bytes = note.bytes();
        for (const Operation& edit : kEdits) expectRefused(bytes, edit.run, std::string(edit.name) + " of " + note.note);
    }
}

TEST(EditRefusals, TheMarkStepRefusesFilesNotSoundAtItsSourceVersion) {
    const std::pair<const char*, std::string> marks[] = {
        {"legacy", legacyNote()},
        {"older", iw::test::soundNote("IW_FILE_VER_20210010", 2, 40).file.bytes()},
        {"damaged", damaged(iw::test::soundNote("IW_FILE_VER_20220012", 2, 40).file.bytes())},
    };
    for (const auto& [name, bytes] : marks) {
        expectRefused(
            bytes,
            [](const std::string& path) {
                IwDataFile unused;
                return updateNoteAndMark9(unused, path, 1) == 0;
            },
            std::string("mark step of ") + name);
    }
}

TEST(EditRefusals, AFooterValuePastThe32BitRangeFailsTheCheckAndEveryEdit) {
    std::string bytes = iw::test::soundNote(kCurrent, 3, 40).file.bytes();
    const std::size_t footer = bytes.rfind("<FILE_FEATURE:");
    const std::size_t valueEnd = bytes.find('>', footer);
    // "<FILE_FEATURE:24>" becomes "<ZZ:99999999999>", as long, so no offset moves.
    const std::string item = "<ZZ:" + std::string(valueEnd - footer - 4, '9');
    bytes.replace(footer, item.size(), item);
    iw::test::TempFolder folder;
    const std::string path = folder.file("wide.note");
    iw::test::writeFileBytes(path, bytes);
    EXPECT_FALSE(verifyFileUseful(path.c_str()));
    for (const Operation& edit : kEdits) expectRefused(bytes, edit.run, std::string(edit.name) + " of a wide value");
}

}  // namespace
}  // namespace notecore
