#pragma once
// The statuses of the files (leaves) below the sync root, by root-relative path ("/"-separated),
// in insertion order, with per-folder counts of the leaves below every folder, so the status of
// a folder is answered without scanning the leaves. A leaf is never unsynced: setting unsynced
// removes it.
//
// A folder's status, from every leaf strictly inside it (any depth; the root "" holds all):
// none → unsynced; any syncing → syncing; else any failed → failed; else synced.

#include "sync/ordered_statuses.h"

#include <QHash>
#include <QStringList>

namespace iw::shell {

class LeafStatuses {
public:
    std::optional<overlay::SyncFileStatus> value(const QString& path) const { return leaves_.value(path); }
    void set(const QString& path, overlay::SyncFileStatus status);
    void clear();
    const OrderedStatuses& leaves() const { return leaves_; }

    overlay::SyncFileStatus aggregate(const QString& folder) const;

    // The folders that hold the path, innermost first, ending with the root "".
    static QStringList ancestors(const QString& path);

private:
    struct Counts {
        qint64 syncing = 0;
        qint64 synced = 0;
        qint64 failed = 0;
    };
    void count(const QString& path, overlay::SyncFileStatus status, int delta);

    OrderedStatuses leaves_;
    QHash<QString, Counts> folders_;
};

}  // namespace iw::shell
