#include "sync/leaf_statuses.h"

namespace iw::shell {

using overlay::SyncFileStatus;

QStringList LeafStatuses::ancestors(const QString& path) {
    QStringList folders;
    qsizetype end = path.lastIndexOf(QLatin1Char('/'));
    while (end > 0) {
        folders << path.left(end);
        end = path.lastIndexOf(QLatin1Char('/'), end - 1);
    }
    folders << QString();
    return folders;
}

void LeafStatuses::count(const QString& path, SyncFileStatus status, int delta) {
    for (const QString& folder : ancestors(path)) {
        Counts& counts = folders_[folder];
        switch (status) {
        case SyncFileStatus::syncing: counts.syncing += delta; break;
        case SyncFileStatus::synced: counts.synced += delta; break;
        case SyncFileStatus::failed: counts.failed += delta; break;
        case SyncFileStatus::unsynced: break;
        }
        if (counts.syncing == 0 && counts.synced == 0 && counts.failed == 0) folders_.remove(folder);
    }
}

void LeafStatuses::set(const QString& path, SyncFileStatus status) {
    const std::optional<SyncFileStatus> before = leaves_.value(path);
    if (before == status) return;
    if (before) count(path, *before, -1);
    if (status == SyncFileStatus::unsynced) {
        leaves_.remove(path);
        return;
    }
    leaves_.insert(path, status);
    count(path, status, +1);
}

void LeafStatuses::clear() {
    leaves_.clear();
    folders_.clear();
}

SyncFileStatus LeafStatuses::aggregate(const QString& folder) const {
    const auto found = folders_.constFind(folder);
    if (found == folders_.constEnd()) return SyncFileStatus::unsynced;
    if (found->syncing > 0) return SyncFileStatus::syncing;
    if (found->failed > 0) return SyncFileStatus::failed;
    return SyncFileStatus::synced;
}

}  // namespace iw::shell
