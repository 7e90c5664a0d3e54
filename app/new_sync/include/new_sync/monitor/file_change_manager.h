#pragma once
// The local change intake: the folder watcher hands each clean change to
// FileChangeManager::addFileChangeEvent, which updates the sync-state records through a store
// over the app database registered at that moment and publishes the resulting record on
// `events`. Nobody listening means the publication is lost; the next full sync finds the
// change in the records. UI thread only.

#include "new_sync/db/db_data_extension.h"
#include "new_sync/db/file_db_store.h"
#include "new_sync/monitor/watch_event.h"

#include "lib_base/broadcast.h"

#include <QFuture>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::file_sync {

// What a local change does to the records; each answers the record that results, or none.
class IFileChangedListener {
public:
    virtual ~IFileChangedListener() = default;
    virtual QCoro::Task<std::optional<SyncRecord>> onCreated(QString path, bool isFile) = 0;
    virtual QCoro::Task<std::optional<SyncRecord>> onModify(QString path) = 0;
    virtual QCoro::Task<std::optional<SyncRecord>> onMoved(QString from, QString to) = 0;
    virtual QCoro::Task<std::optional<SyncRecord>> onDeleted(QString path) = 0;
};

// The records' side of local changes, over one store.
class PCFileChangeImpl final : public IFileChangedListener {
public:
    explicit PCFileChangeImpl(FileDBStore store) : store_(std::move(store)) {}

    QCoro::Task<std::optional<SyncRecord>> onCreated(QString path, bool isFile) override;
    // A modify always counts as a file.
    QCoro::Task<std::optional<SyncRecord>> onModify(QString path) override;
    QCoro::Task<std::optional<SyncRecord>> onMoved(QString from, QString to) override;
    // The record (and for a folder every record below it) loses its path and keeps its former
    // one as the delete path; answers the entry's own record, none when the path has none.
    QCoro::Task<std::optional<SyncRecord>> onDeleted(QString path) override;

private:
    FileDBStore store_;
};

class FileChangeManager {
public:
    static FileChangeManager& instance();

    // The records changed by local events; delivered on the event loop, never buffered.
    Broadcast<SyncRecord>& events() { return events_; }

    // Handles one change: dropped while syncDirectoryMigrating is set or when the path (or a
    // move's destination) is a lock or temporary name; else dispatched to a new listener and
    // its record published. A database error ends the handling and reaches the caller.
    // Changes are handled one at a time in the order they came: the watcher can report one
    // path twice at once (a folder's scan and the raw create of its content), and two
    // overlapping inserts of one path would collide.
    QCoro::Task<> addFileChangeEvent(WatchEvent event);

private:
    FileChangeManager() = default;
    // A new listener over the app database registered now.
    static std::unique_ptr<IFileChangedListener> changedListener();
    QCoro::Task<> handle(WatchEvent event);

    Broadcast<SyncRecord> events_;
    QFuture<void> lastTurn_;  // finishes when the change before the newest one is handled
};

}  // namespace iw::file_sync
