#include "IwProcess/iwprocessglobal/update_file_check.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "adapter/wfile.h"
#include "adapter/wfile_identity.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

namespace notecore {
namespace {

using log::ErrmsgLabel;

bool exists(const char* path) { return wfileAccess(path, 0) == 0; }

// The backup path comes from the caller and is removed or moved by name, so only a regular
// file of its own, other than the file, that starts like a note or mark counts as a backup.
// Anything else is treated as no backup at all and left alone.
bool isBackup(const char* filePath, const char* backupPath) {
    if (!backupPath || !wfileIsRegularFile(backupPath)) return false;
    if (std::string_view(backupPath) == filePath || wfileIsSameFile(backupPath, filePath)) return false;
    return isCurrentTypeWord(readFileTypeWord(backupPath));
}

int keepSoundFile(const char* filePath, const char* backupPath) {
    if (!isBackup(filePath, backupPath)) return kUpdateCheckUsable;
    if (wfileRemove(backupPath) == 0) return kUpdateCheckUsable;
    NOTE_LOG_SYSTEM_ERROR("bak file remove error.errno:", ErrmsgLabel::Comma);
    return kUpdateCheckBackupNotRemoved;
}

int restoreFromBackup(const char* filePath, const char* backupPath, std::string_view version) {
    if (!isBackup(filePath, backupPath)) {
        NOTE_LOG(INFO) << "bak file not exist";
        return kUpdateCheckNoUsableFile;
    }
    if (!verifyFileUsefulWithVersion(backupPath, version)) {
        NOTE_LOG(ERROR) << "verifyFileUsefulWithVersion bak file error";
        return kUpdateCheckBothDamaged;
    }
    if (rename_sync_file(backupPath, filePath)) return kUpdateCheckUsable;
    NOTE_LOG_SYSTEM_ERROR("bak file rename error.errno:", ErrmsgLabel::Comma);
    return kUpdateCheckBackupNotMoved;
}

}  // namespace

int updateFileCheck(const char* filePath, const char* backupPath, std::string_view version) {
    if (!exists(filePath)) {
        NOTE_LOG(ERROR) << "src file not exist";
        return kUpdateCheckNoUsableFile;
    }
    if (verifyFileUsefulWithVersion(filePath, version)) return keepSoundFile(filePath, backupPath);
    NOTE_LOG(ERROR) << "verifyFileUsefulWithVersion src file error";
    return restoreFromBackup(filePath, backupPath, version);
}

}  // namespace notecore
