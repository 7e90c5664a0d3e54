// Every replacing path, failed at each of its write points in turn (every chunk written, the
// flush, each fsync, the rename): the target holds its old bytes or the complete new ones, and
// no sibling is left behind.

#include "IwProcess/IwBackup/backup_worker.h"
#include "IwProcess/iwprocessglobal/file_copy.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using iw::test::soundNote;
using iw::test::TempFolder;
using iw::test::writeFileBytes;

constexpr std::string_view kVersion = "IW_FILE_VER_20260016";
constexpr std::size_t kMiB = 1048576;

// Counts the write points the adapter passes and fails the one numbered failAt (from 1; 0
// fails none) with EIO.
class WritePointFault {
public:
    WritePointFault(test::SystemCallSeam& seam, int failAt) : failAt_(failAt) {
        seam.calls().fwrite = [this](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
            return failsNow() ? std::size_t{0} : std::fwrite(data, size, count, stream);
        };
        seam.calls().fflush = [this](std::FILE* stream) { return failsNow() ? EOF : std::fflush(stream); };
        seam.calls().fsync = [this](int descriptor) { return failsNow() ? -1 : ::fsync(descriptor); };
        seam.calls().rename = [this](const char* from, const char* to) {
            return failsNow() ? -1 : std::rename(from, to);
        };
    }
    int count() const { return count_; }

private:
    bool failsNow() {
        if (++count_ != failAt_) return false;
        errno = EIO;
        return true;
    }

    int failAt_;
    int count_ = 0;
};

std::string bigNote(int pages, std::uint32_t seed) { return soundNote(kVersion, pages, kMiB / 2 + 123, seed).file.bytes(); }

std::string damagedNote() {
    auto note = soundNote(kVersion, 1, 64, 9);
    note.file.patchInt32(note.file.size() - 4, note.file.size());
    return note.file.bytes();
}

// Bytes a scenario starts from or ends with, made on first use: every start of the program
// registers the scenarios, and most starts run none of them.
using Bytes = const std::string& (*)();

struct Scenario {
    std::string name;
    Bytes source;  // the initial bytes of "a.note"; empty: no file
    Bytes backup;  // the initial bytes of "a.note.bak"
    std::function<void(const std::string& source, const std::string& backup)> replace;
    bool targetIsBackup;  // otherwise the source is replaced
    Bytes newBytes;
};

void PrintTo(const Scenario& row, std::ostream* out) { *out << row.name; }

class CrashSafety : public testing::TestWithParam<Scenario> {
protected:
    // Runs the scenario in a fresh folder with the fault at failAt; the number of write points
    // passed, after checking the target and the siblings.
    int runWithFaultAt(int failAt) {
        const Scenario& scenario = GetParam();
        TempFolder folder;
        const std::string source = folder.file("a.note");
        const std::string backup = folder.file("a.note.bak");
        if (!scenario.source().empty()) writeFileBytes(source, scenario.source());
        writeFileBytes(backup, scenario.backup());
        const std::string& target = scenario.targetIsBackup ? backup : source;
        const std::string& oldBytes = scenario.targetIsBackup ? scenario.backup() : scenario.source();
        const std::string& newBytes = scenario.newBytes();
        int count = 0;
        {
            test::SystemCallSeam seam;
            WritePointFault fault(seam, failAt);
            scenario.replace(source, backup);
            count = fault.count();
        }
        const std::string after = std::filesystem::exists(target) ? readFileBytes(target) : "";
        EXPECT_TRUE(after == oldBytes || after == newBytes) << "fault at write point " << failAt;
        if (failAt == 0) {
            EXPECT_EQ(after, newBytes);
        }
        EXPECT_FALSE(std::filesystem::exists(source + ".update")) << "fault at write point " << failAt;
        EXPECT_FALSE(std::filesystem::exists(backup + ".update")) << "fault at write point " << failAt;
        return count;
    }
};

TEST_P(CrashSafety, AFailureAtAnyWritePointKeepsTheOldOrTheNewFile) {
    const int writePoints = runWithFaultAt(0);
    ASSERT_GE(writePoints, 5) << "chunks, flush, fsync, rename and the syncs after it";
    for (int failAt = 1; failAt <= writePoints; ++failAt) runWithFaultAt(failAt);
}

void backUp(const std::string& source, const std::string& backup) {
    generateBackupfileBySrcfileImpl(source.c_str(), backup.c_str());
}

const std::string& sourceNote() {
    static const std::string bytes = bigNote(3, 1);
    return bytes;
}
const std::string& backupNote() {
    static const std::string bytes = bigNote(2, 2);
    return bytes;
}
const std::string& damaged() {
    static const std::string bytes = damagedNote();
    return bytes;
}
const std::string& copiedBytes() {
    static const std::string bytes = iw::test::randomBytes(2 * kMiB + kMiB / 2, 5);
    return bytes;
}
const std::string& oldDestination() {
    static const std::string bytes = "old destination";
    return bytes;
}
const std::string& noFile() {
    static const std::string none;
    return none;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CrashSafety,
    testing::Values(
        Scenario{"CopyFile", copiedBytes, oldDestination,
                 [](const std::string& source, const std::string& backup) { copyFile(source.c_str(), backup.c_str()); },
                 true, copiedBytes},
        Scenario{"BackupRefresh", sourceNote, backupNote, backUp, true, sourceNote},
        Scenario{"BackupCreateOverADamagedOne", sourceNote, damaged, backUp, true, sourceNote},
        Scenario{"RestoreADamagedSource", damaged, backupNote, backUp, false, backupNote},
        Scenario{"RestoreAMissingSource", noFile, backupNote, backUp, false, backupNote}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace notecore
