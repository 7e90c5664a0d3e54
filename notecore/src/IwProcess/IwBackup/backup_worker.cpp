/*
 * Keeps a second copy of a file in step with it, choosing the direction of copying by which of the
 * two passes verifyFileUseful. generateBackupfileBySrcfileImpl checks the backup first: a useful
 * one leads to restoreSource or refreshBackup, anything else to createBackup. Creating and
 * refreshing both end in writeBackup, which turns a ReplaceOutcome into a result code, while
 * restoring runs the same replaceWithCopy with the paths swapped. No state is held between calls;
 * each run decides afresh from the files on disk.
 */
#include "IwProcess/IwBackup/backup_worker.h"

#include "IwProcess/iwprocessglobal/chunk_copy.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/sibling_replace.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "adapter/wfile_dirs.h"
#include "log/note_log.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace notecore {
namespace {

using log::ErrmsgLabel;

bool exists(const char* path) { return wfileAccess(path, 0) == 0; }

// The length of a file, or the result code that ends the backup.
std::variant<std::int64_t, int> measure(const char* path, std::string_view openText, std::string_view closeText) {
    IwStream stream = iwfopen(path, "rb");
    if (!stream) {
        NOTE_LOG(ERROR) << openText << path;
        return kBackupNotMeasured;
    }
    const auto length = streamLength(stream.get());
    // release gives up ownership before fclose, so the stream is not closed a second time on
    // return and the close result can be tested. The length is examined only afterwards, so a
    // failed close yields kBackupMeasuredNotClosed even when the length is unknown too.
    if (systemCalls().fclose(stream.release()) != 0) {
        NOTE_LOG(ERROR) << closeText;
        return kBackupMeasuredNotClosed;
    }
    if (!length) return kBackupNotMeasured;
    return *length;
}

// Copies the source over the backup and requires the new backup to be useful.
int writeBackup(const char* sourcePath, const char* backupPath, std::string_view successText) {
    switch (replaceWithCopy(sourcePath, backupPath, verifyFileUseful)) {
    case ReplaceOutcome::Replaced: break;
    case ReplaceOutcome::StaleSiblingNotRemoved: return kBackupSiblingNotRemoved;
    case ReplaceOutcome::CopyFailed:
        NOTE_LOG(ERROR) << "src file:" << sourcePath << "backup file:" << backupPath;
        NOTE_LOG_SYSTEM_ERROR("file copy error.errno:", ErrmsgLabel::Plain);
        return kBackupCopyFailed;
    case ReplaceOutcome::CheckFailed:
        NOTE_LOG(ERROR) << "back file not useful";
        return kBackupNewCopyNotUseful;
    }
    if (!successText.empty()) NOTE_LOG(INFO) << successText;
    return kBackupDone;
}

// Both useful: the backup is current when the lengths agree, else refreshed from the source.
int refreshBackup(const char* sourcePath, const char* backupPath) {
    const auto backupLength = measure(backupPath, "open sBackPath file error:", "close backupFp file error");
    if (const int* code = std::get_if<int>(&backupLength)) return *code;
    const auto sourceLength = measure(sourcePath, "open sSrcPath file error:", "close srcFp file error");
    if (const int* code = std::get_if<int>(&sourceLength)) return *code;
    // Only lengths are compared, not contents or times: 4096 and 4096 bytes end here without a
    // copy, 5120 against 4096 goes on to writeBackup.
    if (std::get<std::int64_t>(sourceLength) == std::get<std::int64_t>(backupLength)) return kBackupDone;
    NOTE_LOG(INFO) << " srcLen:" << std::get<std::int64_t>(sourceLength)
                    << " backupLen:" << std::get<std::int64_t>(backupLength);
    return writeBackup(sourcePath, backupPath, {});
}

// The backup is the input here and the source path is what gets replaced. A copy that fails the
// check returns kBackupCopyFailed, whereas writeBackup gives that case its own code.
int restoreSource(const char* sourcePath, const char* backupPath) {
    switch (replaceWithCopy(backupPath, sourcePath, verifyFileUseful)) {
    case ReplaceOutcome::Replaced:
        NOTE_LOG(INFO) << "backup file copy to src file success";
        return kBackupDone;
    case ReplaceOutcome::StaleSiblingNotRemoved: return kBackupSiblingNotRemoved;
    case ReplaceOutcome::CopyFailed:
        NOTE_LOG(ERROR) << "backup file copy to src file failed";
        return kBackupCopyFailed;
    case ReplaceOutcome::CheckFailed:
        NOTE_LOG(ERROR) << "new src file not useful";
        return kBackupCopyFailed;
    }
    return kBackupCopyFailed;
}

int createBackup(const char* sourcePath, const char* backupPath) {
    if (!exists(sourcePath)) {
        NOTE_LOG(ERROR) << "src file not exist";
        return kBackupNoUsefulFile;
    }
    if (!verifyFileUseful(sourcePath)) {
        NOTE_LOG(ERROR) << "src file not useful";
        return kBackupNoUsefulFile;
    }
    // The folder must exist before writeBackup starts, and it is made only after the source has
    // passed, so a bad source leaves no new folder behind.
    if (!mkMutiDir(backupPath)) {
        NOTE_LOG(ERROR) << "mkMutiDir error";
        return kBackupFolderNotCreated;
    }
    return writeBackup(sourcePath, backupPath, "create back file success and useful");
}

}  // namespace

int generateBackupfileBySrcfileImpl(const char* sourcePath, const char* backupPath) {
    const bool backupExists = exists(backupPath);
    if (backupExists) NOTE_LOG(INFO) << "backup file exist";
    // A damaged backup takes the same path as a missing one and is replaced from the source,
    // provided the source is useful.
    if (backupExists && verifyFileUseful(backupPath)) {
        NOTE_LOG(INFO) << "backup file useful";
        if (!verifyFileUseful(sourcePath)) return restoreSource(sourcePath, backupPath);
        NOTE_LOG(INFO) << "src file exists and useful";
        return refreshBackup(sourcePath, backupPath);
    }
    NOTE_LOG(INFO) << "backup file not exist || backup file exist but not useful";
    return createBackup(sourcePath, backupPath);
}

}  // namespace notecore
