/*
 * Translates sync statuses to names and back, and keeps the process-wide slot through which a
 * status provider is announced to listeners.
 */
#include "file_explorer/file_sync_overlay_status.h"

namespace iw::file_explorer {

QString fileSyncOverlayStatusName(FileSyncOverlayStatus status) {
    switch (status) {
    case FileSyncOverlayStatus::unsynced: return QStringLiteral("unsynced");
    case FileSyncOverlayStatus::syncing: return QStringLiteral("syncing");
    case FileSyncOverlayStatus::synced: return QStringLiteral("synced");
    case FileSyncOverlayStatus::failed: return QStringLiteral("failed");
    }
    // Reached by a value outside the enumerators, such as a cast integer.
    return QStringLiteral("unsynced");
}

std::optional<FileSyncOverlayStatus> fileSyncOverlayStatusFromName(const QString& name) {
    // Matching goes through fileSyncOverlayStatusName(), so the spellings live in one place; a new
    // enumerator must also be added to this list or its name yields nullopt.
    for (FileSyncOverlayStatus status : {FileSyncOverlayStatus::unsynced, FileSyncOverlayStatus::syncing,
                                         FileSyncOverlayStatus::synced, FileSyncOverlayStatus::failed}) {
        if (name == fileSyncOverlayStatusName(status)) return status;
    }
    return std::nullopt;
}

FileExplorerSyncStatus& FileExplorerSyncStatus::instance() {
    // Never deleted, so the reference stays valid even during static destruction.
    static FileExplorerSyncStatus* status = new FileExplorerSyncStatus();
    return *status;
}

void FileExplorerSyncStatus::setProvider(IFileSyncOverlayStatus* provider) {
    // The previous provider is not deleted, and the signal fires even when the pointer is
    // unchanged or null.
    provider_ = provider;
    emit providerChanged();
}

}  // namespace iw::file_explorer
