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

constexpr std::string_view kVersion = "IW_FILE_VER_20220012";

enum class State { Missing, Sound, Damaged, NonEmptyFolder };
enum class Expect { Unchanged, BackupBytes };

struct CheckRow {
    std::string name;
    State file;
    State backup;
    bool renameFails;
    int result;
    Expect fileAfter;
    bool backupRemains;
    std::optional<std::pair<google::LogSeverity, std::string>> line = std::nullopt;
};

void PrintTo(const CheckRow& row, std::ostream* out) { *out << row.name; }

class UpdateCheck : public testing::TestWithParam<CheckRow> {
protected:
    // Sound file and sound backup differ, so the test can tell which one ended where.
    static std::string bytesFor(State state, std::uint32_t seed) {
        auto note = soundNote(kVersion, 1, 64, seed);
        if (state == State::Damaged) note.file.patchInt32(note.file.size() - 4, note.file.size());
        return note.file.bytes();
    }
    static void put(const std::string& path, State state, std::uint32_t seed) {
        if (state == State::Missing) return;
        if (state == State::NonEmptyFolder) {
            std::filesystem::create_directories(path + "/inside");
            return;
        }
        iw::test::writeFileBytes(path, bytesFor(state, seed));
    }

    TempFolder folder;
    const std::string file = folder.file("a.note");
    const std::string backup = folder.file("a.note.bak");
};

TEST_P(UpdateCheck, KeepsTheRightCopy) {
    const CheckRow& row = GetParam();
    put(file, row.file, 1);
    put(backup, row.backup, 2);
    const std::string backupBytes = row.backup == State::Sound ? readFileBytes(backup) : "";
    const std::string fileBytes = row.file == State::Missing ? "" : readFileBytes(file);
    test::SystemCallSeam seam;
    if (row.renameFails)
        seam.calls().rename = [](const char*, const char*) {
            errno = EIO;
            return -1;
        };
    LogCapture log;

    EXPECT_EQ(updateFileCheck(file.c_str(), backup.c_str(), kVersion), row.result);

    if (row.file != State::Missing) {
        EXPECT_EQ(readFileBytes(file), row.fileAfter == Expect::BackupBytes ? backupBytes : fileBytes);
    }
    EXPECT_EQ(std::filesystem::exists(backup), row.backupRemains);
    if (row.line) {
        EXPECT_THAT(log.messages(row.line->first), Contains(row.line->second));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateCheck,
    testing::Values(
        CheckRow{"MissingFile", State::Missing, State::Sound, false, 21, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "src file not exist"}},
        CheckRow{"SoundFileWithoutBackup", State::Sound, State::Missing, false, 0, Expect::Unchanged, false},
        CheckRow{"SoundFileDropsItsBackup", State::Sound, State::Sound, false, 0, Expect::Unchanged, false},
        CheckRow{"BackupCannotBeRemoved", State::Sound, State::NonEmptyFolder, false, 36, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "bak file remove error.errno:39,errmsg:Directory not empty"}},
        CheckRow{"DamagedFileWithoutBackup", State::Damaged, State::Missing, false, 21, Expect::Unchanged, false,
                 std::pair{google::GLOG_INFO, "bak file not exist"}},
        CheckRow{"SoundBackupReplacesDamagedFile", State::Damaged, State::Sound, false, 0, Expect::BackupBytes, false},
        CheckRow{"BackupCannotBeMoved", State::Damaged, State::Sound, true, 37, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "Failed to rename file"}},
        CheckRow{"BothDamaged", State::Damaged, State::Damaged, false, 35, Expect::Unchanged, true,
                 std::pair{google::GLOG_ERROR, "verifyFileUsefulWithVersion bak file error"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace notecore
