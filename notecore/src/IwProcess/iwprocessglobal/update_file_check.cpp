#include "IwProcess/iwprocessglobal/update_file_check.h"

#include "IwProcess/iwprocessglobal/file_verification.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

namespace notecore {
namespace {

using log::ErrmsgLabel;

bool exists(const char* path) { return wfileAccess(path, 0) == 0; }

int keepSoundFile(const char* backupPath) {
    if (!exists(backupPath)) return kUpdateCheckUsable;
    if (wfileRemove(backupPath) == 0) return kUpdateCheckUsable;
    NOTE_LOG_SYSTEM_ERROR("bak file remove error.errno:", ErrmsgLabel::Comma);
    return kUpdateCheckBackupNotRemoved;
}

int restoreFromBackup(const char* filePath, const char* backupPath, std::string_view version) {
    if (!exists(backupPath)) {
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
    if (verifyFileUsefulWithVersion(filePath, version)) return keepSoundFile(backupPath);
    NOTE_LOG(ERROR) << "verifyFileUsefulWithVersion src file error";
    return restoreFromBackup(filePath, backupPath, version);
}

}  // namespace notecore
