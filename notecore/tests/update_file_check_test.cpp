// The decision before an upgrade step, one row per situation of the file and its backup.

#include "IwProcess/iwprocessglobal/update_file_check.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::soundNote;
using iw::test::TempFolder;
using testing::Contains;

// Runs updateFileCheck once per table row. A row says what to put at the file and backup paths and
// which system call is to fail, and the test body then compares the result code, the file's bytes,
// whether the backup path still exists and, where given, a log line. All bytes to compare with are
// read before the call, since the call may move or delete a copy. Failures are injected only after
// the files are in place.
constexpr std::string_view kVersion = "IW_FILE_VER_20220012";

// The backup-only states: a link to a sound file elsewhere, the file itself by its own path or
// by a second (hard) link, and a sound file whose type word is neither "note" nor "mark".
enum class State { Missing, Sound, Damaged, NonEmptyFolder, LinkToSound, SamePath, HardLink, NoTypeWord };
enum class Inject { Nothing, RenameFails, RemoveFails };
enum class Expect { Unchanged, BackupBytes };

struct CheckRow {
    std::string name;
    State file;
    State backup;
    Inject inject;
    int result;
    Expect fileAfter;
    bool backupRemains;
    std::optional<std::pair<google::LogSeverity, std::string>> line = std::nullopt;
};

// GoogleTest finds this overload by argument lookup and shows the row's name in its messages in
// place of a dump of the struct.
void PrintTo(const CheckRow& row, std::ostream* out) { *out << row.name; }

class UpdateCheck : public testing::TestWithParam<CheckRow> {
protected:
    // Sound file and sound backup differ, so the test can tell which one ended where.
    static std::string bytesFor(State state, std::uint32_t seed) {
        auto note = soundNote(kVersion, 1, 64, seed);
        // The length stays as it was; only the last four bytes change, to hold the file's own
        // size. Read as an offset, that is one past the last byte, so nothing can be found there.
        if (state == State::Damaged) note.file.patchInt32(note.file.size() - 4, note.file.size());
        return note.file.bytes();
    }
    // The file has to be put before the backup, because a hard link needs an existing target.
    // SamePath writes nothing, as backupPath then hands out the file's own path.
    void put(const std::string& path, State state, std::uint32_t seed) {
        switch (state) {
        case State::Missing:
        case State::SamePath: return;
        // A directory with something in it cannot be deleted by a plain remove call, unlike an
        // empty one.
        case State::NonEmptyFolder: std::filesystem::create_directories(path + "/inside"); return;
        case State::LinkToSound:
            iw::test::writeFileBytes(elsewhere, bytesFor(State::Sound, seed));
            std::filesystem::create_symlink(elsewhere, path);
            return;
        case State::HardLink: std::filesystem::create_hard_link(file, path); return;
        // Swaps only the four-byte type word for one in capitals. Everything behind it keeps its
        // place, so the word is the single difference from a sound file.
        case State::NoTypeWord: iw::test::writeFileBytes(path, "NOTE" + bytesFor(State::Sound, seed).substr(4)); return;
        case State::Sound:
        case State::Damaged: iw::test::writeFileBytes(path, bytesFor(state, seed)); return;
        }
    }
    std::string backupPath(State state) const { return state == State::SamePath ? file : backup; }

    TempFolder folder;
    // These initialisers use folder, so it must stay declared above them.
    const std::string file = folder.file("a.note");
    const std::string backup = folder.file("a.note.bak");
    const std::string elsewhere = folder.file("elsewhere.note");
};

TEST_P(UpdateCheck, KeepsTheRightCopy) {
    const CheckRow& row = GetParam();
    put(file, row.file, 1);
    put(backup, row.backup, 2);
    // Empty for other backup states. The one row that expects BackupBytes has a sound backup, so
    // the empty string is not compared with the file.
    const std::string backupBytes = row.backup == State::Sound ? readFileBytes(backup) : "";
    const std::string fileBytes = row.file == State::Missing ? "" : readFileBytes(file);
    const std::string elsewhereBytes = row.backup == State::LinkToSound ? readFileBytes(elsewhere) : "";
    test::SystemCallSeam seam;
    if (row.inject == Inject::RenameFails)
        seam.calls().rename = [](const char*, const char*) {
            errno = EIO;
            return -1;
        };
    if (row.inject == Inject::RemoveFails)
        seam.calls().remove = [](const char*) {
            // EBUSY is 16 on Linux, which is where the row BackupCannotBeRemoved gets its
            // "errno:16" and "Device or resource busy".
            errno = EBUSY;
            return -1;
        };
    LogCapture log;

    EXPECT_EQ(updateFileCheck(file.c_str(), backupPath(row.backup).c_str(), kVersion), row.result);

    // The real calls come back before the checks, so nothing below runs into an injected failure.
    seam.calls() = realSystemCalls();
    if (row.file != State::Missing) {
        EXPECT_EQ(readFileBytes(file), row.fileAfter == Expect::BackupBytes ? backupBytes : fileBytes);
    }
    // symlink_status looks at the link itself and does not follow it, so a link counts as
    // remaining whatever its target. For SamePath this asks about the file itself, which is why
    // that row expects true.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(backupPath(row.backup))), row.backupRemains);
    if (row.backup == State::LinkToSound) {
        EXPECT_TRUE(std::filesystem::is_symlink(backup));
        EXPECT_EQ(readFileBytes(elsewhere), elsewhereBytes);
    }
    if (row.line) {
        // Other messages of the same severity may be logged as well; rows without a line check no
        // log at all.
        EXPECT_THAT(log.messages(row.line->first), Contains(row.line->second));
    }
}

// Result 0 covers a sound file as well as a damaged one replaced by its backup. A missing file
// gives 21 even beside a sound backup, and so does a damaged file whose backup path holds no
// backup of its own. With a backup that counts, 35 means both are damaged, 36 that the backup
// could not be removed and 37 that it could not be moved. The names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateCheck,
    testing::Values(
        CheckRow{"MissingFile", State::Missing, State::Sound, Inject::Nothing, 21, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "src file not exist"}},
        CheckRow{"SoundFileWithoutBackup", State::Sound, State::Missing, Inject::Nothing, 0, Expect::Unchanged, false},
        CheckRow{"SoundFileDropsItsBackup", State::Sound, State::Sound, Inject::Nothing, 0, Expect::Unchanged, false},
        CheckRow{"BackupCannotBeRemoved", State::Sound, State::Sound, Inject::RemoveFails, 36, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "bak file remove error.errno:16,errmsg:Device or resource busy"}},
        CheckRow{"DamagedFileWithoutBackup", State::Damaged, State::Missing, Inject::Nothing, 21, Expect::Unchanged,
                 false, std::pair{google::GLOG_INFO, "bak file not exist"}},
        CheckRow{"SoundBackupReplacesDamagedFile", State::Damaged, State::Sound, Inject::Nothing, 0,
                 Expect::BackupBytes, false},
        CheckRow{"BackupCannotBeMoved", State::Damaged, State::Sound, Inject::RenameFails, 37, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "Failed to rename file"}},
        CheckRow{"BothDamaged", State::Damaged, State::Damaged, Inject::Nothing, 35, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "verifyFileUsefulWithVersion bak file error"}},
        // Backup paths that name no backup of their own are left alone, as if there were none.
        CheckRow{"SoundFileKeepsAFolderBackup", State::Sound, State::NonEmptyFolder, Inject::Nothing, 0,
                 Expect::Unchanged, true},
        CheckRow{"SoundFileKeepsALinkBackup", State::Sound, State::LinkToSound, Inject::Nothing, 0, Expect::Unchanged,
                 true},
        CheckRow{"LinkBackupIsNotMovedOverADamagedFile", State::Damaged, State::LinkToSound, Inject::Nothing, 21,
                 Expect::Unchanged, true, std::pair{google::GLOG_INFO, "bak file not exist"}},
        CheckRow{"BackupPathThatIsTheFile", State::Sound, State::SamePath, Inject::Nothing, 0, Expect::Unchanged, true},
        CheckRow{"BackupThatIsASecondNameOfTheFile", State::Sound, State::HardLink, Inject::Nothing, 0,
                 Expect::Unchanged, true},
        CheckRow{"DamagedFileIsNotItsOwnBackup", State::Damaged, State::HardLink, Inject::Nothing, 21,
                 Expect::Unchanged, true},
        CheckRow{"BackupWithoutTypeWord", State::Sound, State::NoTypeWord, Inject::Nothing, 0, Expect::Unchanged,
                 true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace notecore
