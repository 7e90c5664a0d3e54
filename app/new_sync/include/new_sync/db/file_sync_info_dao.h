#pragma once
// FileSyncInfoDao: every query and write of the sync-state records (table file_sync_info) that
// the store, the change intake, the start-up repair and the sync tasks run. It holds only the
// executor it was made over and is cheap to make: over the registered app database (current()),
// or over a transaction's executor inside a transaction body.
//
// Record paths are compared exactly (the Linux record rules): lookups are text equality, and the
// rows "below a folder" are those whose path starts with the folder and "\" (a bound prefix, so
// "_" and "%" in names mean nothing). Rows come in storage order (ascending id). Database errors
// reach the caller unchanged. UI thread only.

#include "new_sync/db/db_data_extension.h"

#include "lib_base/database/database.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

namespace iw::file_sync {

// How far the database had come at some moment: the rows this connection had written
// (total_changes) and the commits of other connections (data_version). Two equal marks of one
// connection mean no row of any table changed between them.
struct ChangeMark {
    std::int64_t ownChanges = -1;
    std::int64_t dataVersion = -1;
    bool operator==(const ChangeMark&) const = default;
};

class FileSyncInfoDao {
public:
    explicit FileSyncInfoDao(db::SqlExecutor executor) : executor_(std::move(executor)) {}
    // Over the app database registered at this moment; RegistryError when none is.
    static FileSyncInfoDao current();

    const db::SqlExecutor& executor() const { return executor_; }

    // The row of the path (normalised); an error when more than one row has it.
    QCoro::Task<std::optional<SyncRecord>> loadByPath(QString path) const;
    // Rows whose path, lower-cased by the database's LOWER (full Unicode), equals the path's.
    QCoro::Task<SyncRecords> loadByPathIgnoreCase(QString path) const;
    // Rows whose delete path (not last path) equals the path.
    QCoro::Task<SyncRecords> loadByLastPath(QString path) const;
    QCoro::Task<SyncRecords> loadByServerId(QString serverId) const;
    // Rows whose path lies below the folder; the folder's own row is not among them.
    QCoro::Task<SyncRecords> loadAllSubFiles(QString folder) const;
    // Deletion rows (path NULL) whose delete path lies below the folder.
    QCoro::Task<SyncRecords> loadAllDeletedSubFiles(QString folder) const;
    QCoro::Task<SyncRecords> loadAll() const;
    // The database's mark now, run in turn with the other statements of the executor.
    QCoro::Task<ChangeMark> changeMark() const;

    // Plain insert; the stored row. A taken path fails with the database's uniqueness error.
    QCoro::Task<SyncRecord> insertOne(SyncCompanion companion) const;
    // The insert of a writer that read no row for the path: nothing when another writer (the
    // watcher's intake beside a full sync's scan) stored one in between, which stays as it is.
    QCoro::Task<std::optional<SyncRecord>> insertUnlessPathTaken(SyncCompanion companion) const;
    // Upsert on id (FileSyncInfoCompanion::custom): a new row when the id is absent or unused;
    // otherwise that row takes the companion's columns (absent ones at their defaults), a live
    // row the companion's path and delete path, a deletion row keeping its own. The stored row.
    QCoro::Task<SyncRecord> insertOrUpdate(SyncCompanion companion) const;
    // Overwrites every column of the row with the record's id; false when no row has it.
    QCoro::Task<bool> updateEntity(SyncRecord record) const;
    // updateEntity of each record in one transaction; a missing row undoes all and throws
    // SyncException SQL_ERROR.
    QCoro::Task<bool> updateEntityList(SyncRecords records) const;
    // Records the move of an entry (a folder with its children) in one transaction; answers the
    // destination's record. time is the move's time; movedInCloud rewrites the last paths too.
    QCoro::Task<SyncRecord> onMovedTo(QString from, QString to, QDateTime time, bool movedInCloud) const;
    // Marks the rows below the folder deleted, their delete paths under a new marker path of
    // the folder; answers the marker path (also when no row was below).
    QCoro::Task<QString> setSubFilesToDelete(QString folder, QDateTime time) const;
    QCoro::Task<std::int64_t> deleteById(std::int64_t id) const;
    // Deletes the live row of the path and the deletion rows whose delete path is the path.
    QCoro::Task<std::int64_t> deleteByPath(QString path) const;

private:
    db::SqlExecutor executor_;
};

// path + "_delete_" + 8 hex digits of a new UUID + "_" + the time in milliseconds.
QString deleteMarkerPath(const QString& path, const QDateTime& time);

}  // namespace iw::file_sync
