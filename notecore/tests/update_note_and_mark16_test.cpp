// The last step: a 20230015 note or mark becomes current with its blocks as they were, gaining
// the tail word when it lacks one, and never claims the current version unchecked.

#include "IwProcess/IwFileProcess/iwupdatefile/update_note_and_mark16.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using iw::test::TempFolder;

// Builds notes, runs updateNoteAndMark16 on them and compares the bytes before and after. A
// successful run may change only the 24-byte head and, for a file without the tail word, add 8
// bytes at the end; a refused run must leave the file byte for byte as it was. Neither may leave a
// ".update" file beside it.
TEST(UpdateNoteAndMark16, RewritesTheVersionAndAddsAMissingTail) {
    TempFolder folder;
    for (const bool withTail : {true, false}) {
        SCOPED_TRACE(withTail ? "with tail" : "without tail");
        iw::test::SampleNote note = iw::test::soundNote("IW_FILE_VER_20230015", 2);
        const std::string path = folder.file("a.note");
        // The word sits 8 bytes before the end, with four more bytes after it. Reversing its
        // letters hides it while the length and those last bytes stay the same.
        if (!withTail) note.file.patchBytes(note.file.size() - 8, "liat");
        note.file.writeFile(path);
        const std::string before = readFileBytes(path);
        ASSERT_EQ(updateNoteAndMark16(path, "", FileKind::Note), 0);
        EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        const std::string after = readFileBytes(path);
        // The head is 4 bytes of type word and 20 of version. The count stops at the old length,
        // so an added tail is left to the size check.
        EXPECT_EQ(after.substr(24, before.size() - 24), before.substr(24));
        EXPECT_EQ(after.size(), before.size() + (withTail ? 0 : 8));
    }
}

TEST(UpdateNoteAndMark16, RefusesOtherVersionsAndBrokenFilesUntouched) {
    TempFolder folder;
    const std::string path = folder.file("a.mark");
    iw::test::SampleNote newer = iw::test::soundNote("IW_FILE_VER_20230014", 1);
    // The type word agrees with FileKind::Mark, which leaves the version 20230014 as the reason
    // for the 35.
    newer.file.patchBytes(0, "mark");
    newer.file.writeFile(path);
    const std::string before = readFileBytes(path);
    EXPECT_EQ(updateNoteAndMark16(path, "", FileKind::Mark), 35);
    EXPECT_EQ(readFileBytes(path), before);

    iw::test::SampleNote broken = iw::test::soundNote("IW_FILE_VER_20230015", 1);
    broken.file.patchInt32(broken.pages[0], 1 << 30);
    broken.file.writeFile(path);
    const std::string brokenBytes = readFileBytes(path);
    EXPECT_NE(updateNoteAndMark16(path, "", FileKind::Mark), 0);
    EXPECT_EQ(readFileBytes(path), brokenBytes);
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));
}

}  // namespace
}  // namespace notecore
