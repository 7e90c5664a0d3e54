/*
 * Maps each sync status to a lower-case name and back; the way back searches the forward mapping,
 * so the two cannot disagree.
 */
#include "sync_overlay/sync_file_status.h"

namespace iw::overlay {

QString syncFileStatusName(SyncFileStatus status) {
    switch (status) {
    case SyncFileStatus::unsynced: return QStringLiteral("unsynced");
    case SyncFileStatus::syncing: return QStringLiteral("syncing");
    case SyncFileStatus::synced: return QStringLiteral("synced");
    case SyncFileStatus::failed: return QStringLiteral("failed");
    }
    return QStringLiteral("unsynced");
}

std::optional<SyncFileStatus> syncFileStatusFromName(const QString& name) {
    // A status left out of this list would have a name that never parses.
    for (SyncFileStatus status : {SyncFileStatus::unsynced, SyncFileStatus::syncing, SyncFileStatus::synced,
                                  SyncFileStatus::failed}) {
        if (name == syncFileStatusName(status)) return status;
    }
    return std::nullopt;
}

}  // namespace iw::overlay
