#pragma once
// FileSyncUpdater: one prepared write of a record by a sync task. Made from a record (every
// non-null field present) or from none (every column absent); each setter makes its column
// present with the value given, a null one included (it clears the column), except setIsFile,
// where null keeps the pending value; columns never set stay as they were. update() stamps the
// event time (UTC now) and the kind cloud and writes through FileDBStore::updateOrInsertEntity.
// Made for one write; the object must outlive the update it starts.

#include "new_sync/db/file_db_store.h"

namespace iw::file_sync {

class FileSyncUpdater {
public:
    static FileSyncUpdater create(FileDBStore store, const std::optional<SyncRecord>& record);

    FileSyncUpdater& setIsFile(std::optional<bool> isFile);
    FileSyncUpdater& setPath(std::optional<QString> path);
    FileSyncUpdater& setServerId(std::optional<QString> serverId);
    FileSyncUpdater& setLastSize(std::optional<std::int64_t> lastSize);
    FileSyncUpdater& setLastMd5(std::optional<QString> lastMd5);
    FileSyncUpdater& setEventType(std::optional<db::FileEventType> eventType);
    FileSyncUpdater& setLastModified(std::optional<QDateTime> lastModified);
    FileSyncUpdater& setLastPath(std::optional<QString> lastPath);
    FileSyncUpdater& setDeletePath(std::optional<QString> deletePath);
    // From an entry on disk: path and last path its record path, its size and time (0 and none
    // unless it is an existing file), is-file from its kind.
    FileSyncUpdater& setFile(const LocalEntity& entity);

    QCoro::Task<std::optional<SyncRecord>> update();
    // The pending companion; after update() the one written.
    const SyncCompanion& entity() const { return entity_; }

private:
    FileSyncUpdater(FileDBStore store, SyncCompanion entity) : entity_(std::move(entity)), store_(std::move(store)) {}

    SyncCompanion entity_;
    FileDBStore store_;
};

}  // namespace iw::file_sync
