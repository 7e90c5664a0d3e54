// The in-place upgrade of 20220012 files and the header-only step it is built from.

#include "IwProcess/IwFileProcess/iwdatafile/in_place_header_step.h"
#include "IwProcess/IwFileProcess/iwdatafile/note_and_mark_step9.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::soundNote;
using iw::test::TempFolder;
using testing::Contains;

// Each test gets its own folder with a fresh note at the source version, so a test may damage or
// upgrade the file freely.
class InPlaceUpgrade : public testing::Test {
protected:
    void SetUp() override { iw::test::writeFileBytes(note, soundNote("IW_FILE_VER_20220012", 2, 40).file.bytes()); }

    // The folder must stay declared before note, because members are initialised in declaration
    // order and note asks the folder for its path.
    TempFolder folder;
    const std::string note = folder.file("a.note");
    IwDataFile unused;
};

// The header is 24 bytes, 4 for the type word and 20 for the version text. It is overwritten in
// place, and the last 8 bytes are repeated at the end: a file of 1000 bytes grows to 1008, with
// the old tail at 992 and its copy at 1000.
TEST_F(InPlaceUpgrade, NewHeaderAndATailCopyAfterTheOldOne) {
    const std::string before = readFileBytes(note);
    const std::size_t n = before.size();

    ASSERT_EQ(updateNoteAndMark9(unused, note, 0), 0);

    const std::string after = readFileBytes(note);
    ASSERT_EQ(after.size(), n + 8);
    EXPECT_EQ(after.substr(0, 24), "noteIW_FILE_VER_20220013");
    EXPECT_EQ(after.substr(24, n - 24), before.substr(24));
    EXPECT_EQ(after.substr(n), before.substr(n - 8));
    EXPECT_TRUE(verifyFileUsefulWithVersion(note.c_str(), "IW_FILE_VER_20220013"));
}

// Of the kinds tried, only 1 writes "mark"; 2 falls back to "note" like 0.
TEST_F(InPlaceUpgrade, KindChoosesTheTypeWord) {
    const std::string before = readFileBytes(note);
    for (const auto& [kind, typeWord] : {std::pair{0, "note"}, std::pair{1, "mark"}, std::pair{2, "note"}}) {
        // The file is restored in each round, since an upgraded file is no longer at the source
        // version and would be refused with 35.
        iw::test::writeFileBytes(note, before);
        ASSERT_EQ(updateNoteAndMark9(unused, note, kind), 0);
        EXPECT_EQ(readFileBytes(note).substr(0, 4), typeWord) << "kind " << kind;
    }
}

TEST_F(InPlaceUpgrade, AFileNotSoundAtTheSourceVersionIsLeftByteForByte) {
    std::string damaged = readFileBytes(note);
    damaged.replace(damaged.size() - 4, 4, iw::test::int32Bytes(3));  // a tail that names no footer
    // The comma operator runs the upgrade before the file is read. The damaged copy was taken
    // earlier, while the file was still at the old version.
    const std::string upgraded = (updateNoteAndMark9(unused, note, 0), readFileBytes(note));
    for (const auto& [name, bytes] : {std::pair{"damaged", damaged}, std::pair{"already upgraded", upgraded}}) {
        iw::test::writeFileBytes(note, bytes);
        LogCapture log;
        // Kind 1 would turn "note" into "mark", so even a write of the type word alone would show
        // in the comparison.
        EXPECT_EQ(updateNoteAndMark9(unused, note, 1), 35) << name;
        EXPECT_EQ(readFileBytes(note), bytes) << name;
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("verifyFileUsefulWithVersion file error")) << name;
    }
}

TEST_F(InPlaceUpgrade, OpenFailureLeavesTheFileUnchanged) {
    const std::string before = readFileBytes(note);
    test::SystemCallSeam seam;
    seam.calls().fopen = [](const char* path, const char* mode) -> std::FILE* {
        // Only opening for update fails. Other opens go through, so the source check can pass and
        // the error arises at the step under test.
        if (std::string_view(mode) != "rb+") return std::fopen(path, mode);
        errno = EACCES;
        return nullptr;
    };
    LogCapture log;

    EXPECT_EQ(updateNoteAndMark9(unused, note, 0), 1);

    seam.calls() = realSystemCalls();
    EXPECT_EQ(readFileBytes(note), before);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("file open failed-----errno:13errmsg:Permission denied"));
}

TEST_F(InPlaceUpgrade, ATailCopyWrittenInPartIsUndoneWithTheHeader) {
    const std::string before = readFileBytes(note);
    test::SystemCallSeam seam;
    seam.calls().fwrite = [this](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
        // The tail copy is recognised by its 8 bytes and by the note's path; other writes, such as
        // those to the rollback file, stay real.
        if (size * count != 8 || test::pathOfDescriptor(fileno(stream)) != note)
            return std::fwrite(data, size, count, stream);
        std::fwrite(data, 1, 4, stream);  // "tail" reaches the file, the offset does not
        errno = ENOSPC;
        return std::size_t{0};
    };

    EXPECT_EQ(updateNoteAndMark9(unused, note, 0), 18);

    seam.calls() = realSystemCalls();
    // Equality needs both repairs: the old header put back and the 4 stray bytes cut off the end.
    // The rollback file must be gone as well.
    EXPECT_EQ(readFileBytes(note), before);
    EXPECT_FALSE(std::filesystem::exists(note + ".rollback"));
}

TEST_F(InPlaceUpgrade, FailedFinalSyncLeavesTheFileAsItWas) {
    const std::string before = readFileBytes(note);
    test::SystemCallSeam seam;
    bool failed = false;
    seam.calls().fsync = [&](int descriptor) {
        // Only the first sync of the note fails. Later ones work, so putting the old content back
        // is not disturbed by the same error.
        if (failed || test::pathOfDescriptor(descriptor) != note) return ::fsync(descriptor);
        failed = true;
        errno = EIO;
        return -1;
    };
    LogCapture log;

    EXPECT_EQ(updateNoteAndMark9(unused, note, 0), 33);

    // The real calls are put back before the file is inspected, so the check does not depend on
    // the replaced ones.
    seam.calls() = realSystemCalls();
    EXPECT_EQ(readFileBytes(note), before);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("flushfsyncfclose error"));
}

// Run alone, the step changes nothing past byte 24 and adds no tail copy; equal remainders also
// mean equal file lengths.
TEST_F(InPlaceUpgrade, HeaderOnlyStepVerifiesTheResult) {
    const InPlaceHeaderStep step{.typeWord = "note", .targetVersion = "IW_FILE_VER_20220013",
                                 .sourceVersion = "IW_FILE_VER_20220012",
                                 .openFailureText = "open file failed.errno:", .verify = true};
    const std::string before = readFileBytes(note);
    EXPECT_EQ(runInPlaceHeaderStep(step, note), 0);
    EXPECT_EQ(readFileBytes(note).substr(24), before.substr(24));
    EXPECT_TRUE(verifyFileUsefulWithVersion(note.c_str(), "IW_FILE_VER_20220013"));
}

}  // namespace
}  // namespace notecore
