/*
 * Keeps the sync's record table through a FileSyncInfoDao: looks rows up by record path, merges
 * changes into the row a path already has, and gives a returning path its deleted row back. The
 * store's methods mostly hand a copy of the DAO to free coroutines, which do the work over several
 * awaited statements. Whole-table reads carry a change mark taken before the rows, and the last
 * such read is shared by all stores until the mark or the database changes.
 */
#include "new_sync/db/file_db_store.h"

#include "new_sync/db/time_util.h"
#include "new_sync/utils/sync_paths.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"

#include <memory>

namespace iw::file_sync {
namespace {

// The DAO and the record come by value, so the coroutine's frame owns them and a temporary store
// may be gone before the task ends.
QCoro::Task<SyncRecord> updateOn(FileSyncInfoDao dao, SyncRecord record) {
    co_await dao.updateEntity(record);
    ALog(QStringLiteral("update:") + record.toString());
    co_return record;
}

// Leaves at most one of the rows whose last path is this one, and lets it replace a current row
// that has no server id. None when there is no such row.
QCoro::Task<std::optional<SyncRecord>> getDeletedOn(FileSyncInfoDao dao, QString path) {
    const QString relative = relativePath(path);
    const SyncRecords deleted = co_await dao.loadByLastPath(relative);
    if (deleted.empty()) co_return std::nullopt;
    ALog(QStringLiteral("deleted files: %1  ").arg(deleted.size()) + relative);

    // A row without a server id wins, else the last one loaded. With rows 4 (id), 7 (no id) and 9
    // (id), 7 stays and 4 and 9 are deleted; were all three synced, 9 would stay.
    const auto unsynced = std::find_if(deleted.begin(), deleted.end(), [](const SyncRecord& r) { return !hasSyncRecord(r); });
    const SyncRecord kept = unsynced != deleted.end() ? *unsynced : deleted.back();
    for (const SyncRecord& other : deleted)
        if (other.id != kept.id) co_await dao.deleteById(other.id);

    const std::optional<SyncRecord> current = co_await dao.loadByPath(relative);
    // With no row at the path, or one that has a server id, the kept row is answered as it is,
    // still marked deleted.
    if (!current || hasSyncRecord(*current)) co_return kept;
    // The current row goes first, so the path is free when the kept row takes it over under its
    // own id.
    co_await dao.deleteById(current->id);
    SyncRecord revived = kept;
    revived.path = relative;
    revived.deletePath.reset();
    revived.eventTime = time_util::utcTime();
    co_await dao.updateEntity(revived);
    ALog(QStringLiteral("deleted files: ") + current->toString());
    co_return revived;
}

QCoro::Task<SyncRecord> updateOrInsertOn(FileSyncInfoDao dao, QString path, db::FileEventType type, bool isFile) {
    const QString relative = relativePath(path);
    std::optional<SyncRecord> known = co_await dao.loadByPath(relative);
    if (!known) {
        const std::optional<SyncRecord> inserted =
            co_await dao.insertUnlessPathTaken(FileDBStore::createEntity(relative, type, isFile));
        if (inserted) {
            ALog(QStringLiteral("insert:") + relative);
            // A new row has no server id yet, so a deleted row of the same path replaces it here,
            // and the caller gets that row instead.
            const std::optional<SyncRecord> revived = co_await getDeletedOn(dao, relative);
            co_return revived ? *revived : *inserted;
        }
        // The insert was refused because another writer took the path after the first lookup; that
        // writer's row is updated below.
        known = co_await dao.loadByPath(relative);
        if (!known) throw IwError(QStringLiteral("updateOrInsert: the row of %1 went as it was inserted").arg(relative));
    }
    SyncRecord changed = *known;
    changed.isFile = isFile;
    changed.eventType = type;
    changed.eventTime = time_util::utcTime();
    co_await dao.updateEntity(changed);
    ALog(QStringLiteral("update:") + known->toString());
    // The caller gets the row as it stood before this update, not the changed one.
    co_return *known;
}

QCoro::Task<std::optional<SyncRecord>> updateOrInsertEntityOn(FileSyncInfoDao dao, SyncCompanion companion) {
    ALog(QStringLiteral("updateOrInsertEntity:") + companion.toString());
    const std::optional<QString> path = companion.path.present() ? companion.path.value() : std::nullopt;
    std::optional<SyncRecord> existing;
    if (path) existing = co_await dao.loadByPath(*path);
    ALog(QStringLiteral("existing: ") + (existing ? existing->toString() : QStringLiteral("null")));
    // A companion without a path also lands here, as no lookup was made for it; its own id, if
    // set, is passed on unchanged.
    if (!existing) {
        const SyncRecord stored = co_await dao.insertOrUpdate(companion);
        ALog(QStringLiteral("insert: ") + stored.toString());
        co_return stored;
    }
    SyncCompanion onto = companion;
    // The stored row's id replaces whatever id the companion brought, so the write hits the row
    // that holds the path.
    onto.id = existing->id;
    onto.path = path;
    co_await dao.insertOrUpdate(onto);
    ALog(QStringLiteral("update:") + onto.toString());
    co_return existing;
}

// The last whole read made outside a transaction, with its mark and the database it was made
// on. While that open database's mark is still the same, nothing was written since the mark, so
// the records are the table as it stands: a full sync that finds nothing changed since the last
// one takes them instead of reading and decoding every row again. It costs the records' memory
// between the reads. UI thread only, as the store is.
struct LastWholeRead {
    std::weak_ptr<const void> database;
    FileDBStore::MarkedRecords read;

    bool standsOn(const db::SqlExecutor& executor, const ChangeMark& now) const {
        const std::weak_ptr<const void> other = executor.databaseHandle();
        // Neither owner coming before the other means one shared control block, hence the same
        // open database. Two empty handles would pass that test too, so expired() rules out the
        // initial state and a closed database.
        const bool sameDatabase = !database.expired() && !database.owner_before(other) && !other.owner_before(database);
        return sameDatabase && read.mark == now;
    }
};

LastWholeRead& lastWholeRead() {
    static LastWholeRead last;
    return last;
}

QCoro::Task<FileDBStore::MarkedRecords> getAllMarkedOn(FileSyncInfoDao dao) {
    FileDBStore::MarkedRecords read;
    // The mark first: the read then holds every write before it.
    read.mark = co_await dao.changeMark();
    // Inside a transaction a read may find writes that a rollback takes back without moving the
    // mark: such a read is neither kept nor taken.
    const bool committed = dao.executor().outsideTransactions();
    LastWholeRead& last = lastWholeRead();
    if (committed && last.standsOn(dao.executor(), read.mark)) {
        read.records = last.read.records;
        co_return read;
    }
    read.records = co_await dao.loadAll();
    // A write landing between mark and load is in the records but not in the mark; the next call
    // then sees a newer mark and reads again. The same holds if overlapping reads finish out of
    // order and the older one is kept.
    if (committed) last = LastWholeRead{dao.executor().databaseHandle(), read};
    co_return read;
}

// Hands the caller's read back while its mark still holds; otherwise takes a new mark and read,
// which may come from the kept one.
QCoro::Task<FileDBStore::MarkedRecords> currentRecordsOn(FileSyncInfoDao dao, FileDBStore::MarkedRecords read) {
    const ChangeMark now = co_await dao.changeMark();
    if (now == read.mark) co_return read;
    co_return co_await getAllMarkedOn(dao);
}

}  // namespace

FileDBStore FileDBStore::current() { return FileDBStore(FileSyncInfoDao::current()); }

QCoro::Task<FileDBStore::MarkedRecords> FileDBStore::getAllMarked() const { return getAllMarkedOn(dao_); }

QCoro::Task<FileDBStore::MarkedRecords> FileDBStore::currentRecords(MarkedRecords read) const {
    return currentRecordsOn(dao_, std::move(read));
}

QCoro::Task<std::optional<SyncRecord>> FileDBStore::get(QString path) const {
    // Not a coroutine: a path that relativePath rejects throws from the call itself, not when the
    // task is awaited.
    return dao_.loadByPath(relativePath(path));
}

QCoro::Task<SyncRecord> FileDBStore::update(SyncRecord record) const {
    return updateOn(dao_, std::move(record));
}

QCoro::Task<std::int64_t> FileDBStore::deleteById(std::int64_t id) const {
    ALog(QStringLiteral("delete:%1").arg(id));
    return dao_.deleteById(id);
}

QCoro::Task<SyncRecord> FileDBStore::updateOrInsert(QString path, db::FileEventType type, bool isFile) const {
    return updateOrInsertOn(dao_, std::move(path), type, isFile);
}

QCoro::Task<std::optional<SyncRecord>> FileDBStore::getDeleted(QString path) const { return getDeletedOn(dao_, std::move(path)); }

QCoro::Task<std::optional<SyncRecord>> FileDBStore::updateOrInsertEntity(SyncCompanion companion) const {
    return updateOrInsertEntityOn(dao_, std::move(companion));
}

// The path must already be in record form, since nothing converts it here. The id stays unset.
SyncCompanion FileDBStore::createEntity(const QString& relativePath, db::FileEventType type, bool isFile) {
    SyncCompanion companion;
    companion.path = std::optional<QString>(relativePath);
    companion.isFile = isFile;
    companion.eventType = std::optional<db::FileEventType>(type);
    companion.eventTime = time_util::utcTime();
    return companion;
}

}  // namespace iw::file_sync
