// The backup worker: which of the file and its backup it keeps, refreshes or restores, and
// that a failure on the way never costs the last good copy.

#include "IwProcess/IwBackup/backup_worker.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::soundNote;
using iw::test::TempFolder;
using iw::test::writeFileBytes;
using testing::Contains;

namespace fs = std::filesystem;

constexpr std::string_view kCurrent = "IW_FILE_VER_20260016";
constexpr std::string_view kOlder = "IW_FILE_VER_20230015";

// A sound note of the version; pages sets its length, seed its bytes.
std::string sound(std::string_view version, int pages, std::uint32_t seed) {
    return soundNote(version, pages, 32, seed).file.bytes();
}

// A note of the version whose footer names a page block far past its end.
std::string damaged(std::string_view version, std::uint32_t seed) {
    auto note = soundNote(version, 1, 32, seed);
    note.file.truncate(static_cast<std::size_t>(note.footer));
    note.file.tail("tail", note.file.footer({{"FILE_FEATURE", note.feature}, {"PAGE1", 999999}}));
    return note.file.bytes();
}

enum class After { Unchanged, SourceBytes, BackupBytes };

struct BackupRow {
    std::string name;
    std::string source;  // empty: no file
    std::string backup;  // empty: no file
    int result;
    After sourceAfter;
    After backupAfter;
};

void PrintTo(const BackupRow& row, std::ostream* out) { *out << row.name; }

class Backup : public testing::Test {
protected:
    void put(const std::string& sourceBytes, const std::string& backupBytes) {
        if (!sourceBytes.empty()) writeFileBytes(source, sourceBytes);
        if (!backupBytes.empty()) writeFileBytes(backup, backupBytes);
    }
    int run() { return generateBackupfileBySrcfileImpl(source.c_str(), backup.c_str()); }
    static void failEvery(std::function<std::size_t(const void*, std::size_t, std::size_t, std::FILE*)>& call) {
        call = [](const void*, std::size_t, std::size_t, std::FILE*) -> std::size_t {
            errno = ENOSPC;
            return 0;
        };
    }

    TempFolder folder;
    std::string source = folder.file("a.note");
    std::string backup = folder.file("a.note.bak");
    test::SystemCallSeam seam;
};

class BackupRows : public Backup, public testing::WithParamInterface<BackupRow> {};

TEST_P(BackupRows, KeepsTheLastGoodCopy) {
    const BackupRow& row = GetParam();
    put(row.source, row.backup);
    // The bytes a file should hold afterwards; none for no file. An empty text is no file.
    const auto expected = [&row](After after, const std::string& own) -> std::optional<std::string> {
        switch (after) {
        case After::Unchanged: return own.empty() ? std::nullopt : std::optional(own);
        case After::SourceBytes: return row.source;
        case After::BackupBytes: return row.backup;
        }
        return std::nullopt;
    };
    const auto bytesOf = [](const std::string& path) -> std::optional<std::string> {
        if (!fs::exists(path)) return std::nullopt;
        return readFileBytes(path);
    };
    const auto expectedSource = expected(row.sourceAfter, row.source);
    const auto expectedBackup = expected(row.backupAfter, row.backup);

    EXPECT_EQ(run(), row.result);
    EXPECT_EQ(bytesOf(source), expectedSource);
    EXPECT_EQ(bytesOf(backup), expectedBackup);
    EXPECT_FALSE(fs::exists(source + ".update"));
    EXPECT_FALSE(fs::exists(backup + ".update"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BackupRows,
    testing::Values(
        BackupRow{"OtherLengthRefreshesTheBackup", sound(kCurrent, 2, 1), sound(kCurrent, 1, 2), 0, After::Unchanged,
                  After::SourceBytes},
        BackupRow{"MissingSourceIsRestored", "", sound(kCurrent, 1, 2), 0, After::BackupBytes, After::Unchanged},
        BackupRow{"DamagedSourceIsRestored", damaged(kCurrent, 1), sound(kCurrent, 1, 2), 0, After::BackupBytes,
                  After::Unchanged},
        BackupRow{"MissingSourceWithoutBackup", "", "", 5, After::Unchanged, After::Unchanged},
        BackupRow{"BothDamaged", damaged(kCurrent, 1), damaged(kCurrent, 2), 5, After::Unchanged, After::Unchanged},
        BackupRow{"DamagedBackupIsReplaced", sound(kCurrent, 1, 1), damaged(kCurrent, 2), 0, After::Unchanged,
                  After::SourceBytes},
        BackupRow{"NoBackupIsCreated", sound(kCurrent, 1, 1), "", 0, After::Unchanged, After::SourceBytes},
        // An older source passes the current-version check at once; only the check at its own
        // version sees the damage, so the good backup is kept and the source comes back from it.
        BackupRow{"DamagedOlderSourceIsRestoredFromAnOlderBackup", damaged(kOlder, 1), sound(kOlder, 3, 2), 0,
                  After::BackupBytes, After::Unchanged}),
    [](const auto& info) { return info.param.name; });

TEST_F(Backup, ABackupOfTheSameLengthIsNotTouched) {
    put(sound(kCurrent, 1, 1), sound(kCurrent, 1, 2));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(backup, old);
    const std::string backupBytes = readFileBytes(backup);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readFileBytes(backup), backupBytes);
    EXPECT_EQ(fs::last_write_time(backup), old);
}

TEST_F(Backup, AMissingBackupFolderIsCreated) {
    backup = folder.file("backups/of/a.note");
    put(sound(kCurrent, 1, 1), "");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readFileBytes(backup), readFileBytes(source));
}

TEST_F(Backup, AFolderThatCannotBeCreatedGives26) {
    backup = folder.file("backups/a.note");
    put(sound(kCurrent, 1, 1), "");
    seam.calls().mkdir = [](const char*, mode_t) {
        errno = EACCES;
        return -1;
    };
    LogCapture log;
    EXPECT_EQ(run(), 26);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("mkMutiDir error"));
}

TEST_F(Backup, AFailedRefreshKeepsTheOldBackup) {
    put(sound(kCurrent, 2, 1), sound(kCurrent, 1, 2));
    const std::string backupBytes = readFileBytes(backup);
    failEvery(seam.calls().fwrite);
    LogCapture log;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(readFileBytes(backup), backupBytes);
    EXPECT_FALSE(fs::exists(backup + ".update"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(testing::StartsWith("file copy error.errno:")));
}

TEST_F(Backup, ANewBackupThatFailsTheCheckKeepsTheOldOne) {
    put(sound(kCurrent, 2, 1), sound(kCurrent, 1, 2));
    const std::string backupBytes = readFileBytes(backup);
    // The sibling loses its tail between being written and being checked.
    seam.calls().fsync = [](int descriptor) {
        const std::string path = test::pathOfDescriptor(descriptor);
        if (path.ends_with(".update")) {
            EXPECT_EQ(::ftruncate(descriptor, static_cast<off_t>(fs::file_size(path) - 8)), 0);
        }
        return ::fsync(descriptor);
    };
    LogCapture log;
    EXPECT_EQ(run(), 6);
    EXPECT_EQ(readFileBytes(backup), backupBytes);
    EXPECT_FALSE(fs::exists(backup + ".update"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("back file not useful"));
}

TEST_F(Backup, AFailedRestoreLeavesTheDamagedSourceAsItWas) {
    put(damaged(kCurrent, 1), sound(kCurrent, 1, 2));
    const std::string sourceBytes = readFileBytes(source);
    failEvery(seam.calls().fwrite);
    LogCapture log;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(readFileBytes(source), sourceBytes);
    EXPECT_FALSE(fs::exists(source + ".update"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("backup file copy to src file failed"));
}

TEST_F(Backup, AStaleSiblingThatCannotBeRemovedGives4) {
    put(sound(kCurrent, 2, 1), sound(kCurrent, 1, 2));
    const std::string backupBytes = readFileBytes(backup);
    fs::create_directories(backup + ".update/inside");
    EXPECT_EQ(run(), 4);
    EXPECT_EQ(readFileBytes(backup), backupBytes);
}

}  // namespace
}  // namespace notecore
