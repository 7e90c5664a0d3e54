/*
 * Reads and writes the rows of file_sync_info, the table that ties each local path to its sync
 * state. The public methods at the end hand a copy of their executor to coroutines in the unnamed
 * namespace, which build the SQL and map rows to SyncRecord. A live row is found by path, while a
 * row marked deleted has a NULL path and keeps its place in delete_path. Steps that must succeed
 * together run in a transaction, and their inner calls must use the executor passed to the body.
 * The move is the largest of these and is built from the DAO's own methods.
 */
#include "new_sync/db/file_sync_info_dao.h"

#include "new_sync/db/time_util.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/dependency_registry.h"

#include <QFileInfo>
#include <QUuid>

namespace iw::file_sync {
namespace {

using db::FileEventType;
using db::SqlExecutor;
using db::SqlParams;

// Feeds updateColumns alone. The statements written out below spell the table name themselves, so
// a rename has to change both.
const QString table = QString::fromLatin1(db::FileSyncInfoTable::tableName);

// The condition becomes part of the SQL text, so callers write only fixed text into it and pass
// values through params as ?1.
QCoro::Task<SyncRecords> selectWhere(SqlExecutor executor, QString condition, SqlParams params) {
    const db::SqlResult result = co_await executor.select(QStringLiteral("SELECT * FROM file_sync_info WHERE ") + condition,
                                                          std::move(params));
    co_return db::FileSyncInfoTable::mapAll(result);
}

// A missing row is an error here, not an empty answer: callers ask for an id they have just
// written.
QCoro::Task<SyncRecord> selectById(SqlExecutor executor, std::int64_t id) {
    SqlParams params{id};  // braced lists inside co_await miscompile with GCC 12
    const SyncRecords rows = co_await selectWhere(executor, QStringLiteral("id = ?1"), std::move(params));
    if (rows.empty()) throw SyncException(ErrorCode::SQL_ERROR, std::nullopt, QStringLiteral("no record of id %1").arg(id));
    co_return rows.front();
}

// The folder's prefix of the rows below it.
QString below(const QString& folder) { return normalizePath(folder) + u'\\'; }

// Stored paths are in normalised form, so the argument is normalised before the comparison. A NULL
// path never equals ?1, which keeps records marked deleted out of the result. Two rows with one
// path throw instead of letting the caller work on an arbitrary one.
QCoro::Task<std::optional<SyncRecord>> loadByPathOn(SqlExecutor executor, QString path) {
    SqlParams params{normalizePath(path)};
    const SyncRecords rows = co_await selectWhere(executor, QStringLiteral("path = ?1"), std::move(params));
    if (rows.size() > 1)
        throw SyncException(ErrorCode::SQL_ERROR, path, QStringLiteral("%1 records share the path").arg(rows.size()));
    if (rows.empty()) co_return std::nullopt;
    co_return rows.front();
}

// Every record, made on the database's worker from the statement's rows as it steps: the rows
// are never held as values beside the records, and the UI thread only takes them over. The
// count comes first, so the records are made in place and never moved to a larger vector (a row
// written in between only costs that move).
QCoro::Task<SyncRecords> loadAllOn(SqlExecutor executor) {
    const db::SqlResult counted = co_await executor.select(QStringLiteral("SELECT COUNT(*) FROM file_sync_info"));
    const auto expected = static_cast<std::size_t>(std::get<std::int64_t>(counted.rows.at(0).values.at(0)));
    // The expected count is captured by value because the reader runs later, on the database's
    // worker.
    const std::function<SyncRecords(db::StatementRows&)> read = [expected](db::StatementRows& rows) {
        return db::FileSyncInfoTable::readAll(rows, expected);
    };
    // The task is made first and awaited on the next line, which keeps the braced {} out of the
    // co_await expression; see the GCC 12 note in selectById.
    QCoro::Task<SyncRecords> reading = executor.selectStreamed(QStringLiteral("SELECT * FROM file_sync_info WHERE 1"), {}, read);
    co_return co_await std::move(reading);
}

// total_changes() counts the rows changed through this connection, and data_version moves when
// another connection commits. Neither notices the other's writes, so both are needed before equal
// marks can mean that nothing was written in between. Marks are comparable only when taken on the
// same connection.
QCoro::Task<ChangeMark> changeMarkOn(SqlExecutor executor) {
    const db::SqlResult own = co_await executor.select(QStringLiteral("SELECT total_changes()"));
    const db::SqlResult others = co_await executor.select(QStringLiteral("PRAGMA data_version"));
    co_return ChangeMark{std::get<std::int64_t>(own.rows.at(0).values.at(0)), std::get<std::int64_t>(others.rows.at(0).values.at(0))};
}

// The row is read back by its new id, so the caller gets the record as stored, with the id and any
// column defaults filled in.
QCoro::Task<SyncRecord> insertOneOn(SqlExecutor executor, SyncCompanion companion) {
    const std::int64_t id = co_await db::insertFileSyncInfo(executor, std::move(companion));
    co_return co_await selectById(executor, id);
}

// SQLite's extended code for a broken UNIQUE constraint.
constexpr int kUniqueConstraintFailed = 2067;

// Trying the insert and catching the failure leaves no gap between a check and the write in which
// another writer could take the path. The error code says that a UNIQUE constraint failed, not
// which one, so a further unique column would also end as nullopt here.
QCoro::Task<std::optional<SyncRecord>> insertUnlessPathTakenOn(SqlExecutor executor, SyncCompanion companion) {
    try {
        co_return co_await insertOneOn(executor, std::move(companion));
    } catch (const db::SqlError& error) {
        // Other failures, such as a broken NOT NULL, still reach the caller.
        if (error.extendedCode() != kUniqueConstraintFailed) throw;
    }
    co_return std::nullopt;
}

QCoro::Task<SyncRecord> insertOrUpdateOn(SqlExecutor executor, SyncCompanion companion) {
    // The transaction body returns no value, so it leaves the record in this shared object, which
    // outlives the body.
    auto stored = std::make_shared<SyncRecord>();
    // One transaction, so the new row's id is this insert's, whoever else is writing.
    // The body lives in this frame while the transaction runs it.
    const SqlExecutor::TransactionBody body = [companion, stored](const SqlExecutor& inner) -> QCoro::Task<> {
        co_await db::upsertFileSyncInfo(inner, companion, SyncCompanion::custom());
        std::int64_t id = 0;
        // An upsert that ends as an update does not change last_insert_rowid(), so an id the
        // caller gave is used directly.
        if (companion.id.present()) {
            id = companion.id.value();
        } else {
            const db::SqlResult last = co_await inner.select(QStringLiteral("SELECT last_insert_rowid()"));
            id = std::get<std::int64_t>(last.rows.at(0).values.at(0));
        }
        *stored = co_await selectById(inner, id);
    };
    co_await executor.transaction(body);
    co_return *stored;
}

// Answers false when no row has the record's id; nothing is inserted in that case.
QCoro::Task<bool> updateEntityOn(SqlExecutor executor, SyncRecord record) {
    db::ColumnValues columns = record.toColumns(false);
    // The id only selects the row in the WHERE clause; it is not among the columns written.
    std::erase_if(columns, [](const auto& column) { return column.first == QLatin1String("id"); });
    SqlParams params{record.id};
    const std::int64_t changed =
        co_await db::updateColumns(executor, table, std::move(columns), QStringLiteral("id = ?1"), std::move(params));
    co_return changed > 0;
}

// All or nothing: one record without a row throws out of the transaction body, so the answer is
// true or an exception, never false.
QCoro::Task<bool> updateEntityListOn(SqlExecutor executor, SyncRecords records) {
    // A coroutine lambda reads its captures from the closure object, so body must stay a named
    // local until the transaction has been awaited.
    const SqlExecutor::TransactionBody body = [records](const SqlExecutor& inner) -> QCoro::Task<> {
        for (const SyncRecord& record : records) {
            if (!co_await updateEntityOn(inner, record))
                throw SyncException(ErrorCode::SQL_ERROR, record.path,
                                    QStringLiteral("no record of id %1 to update").arg(record.id));
        }
    };
    co_await executor.transaction(body);
    co_return true;
}

// Answers the number of rows removed, 0 when the id is already gone.
QCoro::Task<std::int64_t> deleteByIdOn(SqlExecutor executor, std::int64_t id) {
    SqlParams params{id};
    const db::ExecResult result = co_await executor.execute(QStringLiteral("DELETE FROM file_sync_info WHERE id = ?1"), std::move(params));
    co_return result.changes;
}

// Marks the rows below the folder as deleted, at every depth, but leaves the folder's own row to
// the caller. The prefix ends in a backslash, so for "docs" it takes "docs\a" and not "docs2\a".
QCoro::Task<QString> setSubFilesToDeleteOn(SqlExecutor executor, QString folder, QDateTime time) {
    const QString marker = deleteMarkerPath(folder, time);
    const QString prefix = below(folder);
    SqlParams params{prefix};
    SyncRecords children = co_await selectWhere(executor, db::pathPrefixCondition(QStringLiteral("path"), 1), std::move(params));
    // The marker is returned even without children, since the caller may still need it for the
    // folder's own row.
    if (children.empty()) co_return marker;
    for (SyncRecord& child : children) {
        const QString former = *child.path;
        child.path.reset();
        // With folder "a\b" and child "a\b\c.txt", mid(3) gives "\c.txt", which is appended to the
        // marker. The cut uses the length of folder as passed, so folder must already be in the
        // stored form.
        child.eventType = FileEventType::delete_;
        // The folder is the path's start, so the marker takes its place there.
        child.deletePath = marker + former.mid(folder.size());
        ALog(QStringLiteral("替换DELETE:old= ") + former + QStringLiteral(" new=") + *child.deletePath);
    }
    co_await updateEntityListOn(executor, std::move(children));
    co_return marker;
}

// One value serves both cases: a live row matches by path, and delete_path counts only where path
// is NULL. The path is compared as passed, without normalizePath.
QCoro::Task<std::int64_t> deleteByPathOn(SqlExecutor executor, QString path) {
    SqlParams params{path};
    const db::ExecResult result = co_await executor.execute(
        QStringLiteral("DELETE FROM file_sync_info WHERE path = ?1 OR (path IS NULL AND delete_path = ?1)"), std::move(params));
    co_return result.changes;
}

// The steps of a move, all on the transaction's executor.
QCoro::Task<SyncRecord> moveInTransaction(SqlExecutor inner, QString from, QString to, QDateTime time, bool movedInCloud) {
    // A DAO on the inner executor keeps every call below within this transaction;
    // FileSyncInfoDao::current() would not.
    const FileSyncInfoDao dao(inner);
    // The disk is asked about the destination, so this runs after the entry has arrived there. A
    // stored source record overrides the answer below, which also covers a destination that no
    // longer exists.
    bool isDirectory = QFileInfo(absolutePath(to)).isDir();
    const QString source = relativePath(from);
    const QString target = relativePath(to);

    std::optional<SyncRecord> old = co_await dao.loadByPath(source);
    std::optional<SyncRecord> existing = co_await dao.loadByPath(target);
    if (old) isDirectory = !old->isFile;

    if (isDirectory) {
        // The target's old subtree must be cleared before the source's children take paths there.
        // Afterwards, the prefix query would pick up the moved children too and mark them deleted.
        const QString marker = co_await dao.setSubFilesToDelete(target, time);
        if (std::optional<SyncRecord> folder = co_await dao.loadByPath(target)) {
            if (hasSyncRecord(*folder)) {
                SyncRecord aside = *folder;
                aside.path.reset();
                aside.eventType = FileEventType::delete_;
                // The folder gets the same marker its children's delete paths start with, so
                // loadAllDeletedSubFiles(marker) finds them as its contents.
                aside.deletePath = marker;
                aside.eventTime = time;
                co_await dao.updateEntity(aside);
                ALog(QStringLiteral("onMovedTo:更新当前文件夹") + aside.toString());
            } else {
                co_await dao.deleteById(folder->id);
                ALog(QStringLiteral("onMovedTo:删除当前文件夹") + folder->toString());
            }
        }
        SyncRecords children = co_await dao.loadAllSubFiles(source);
        for (SyncRecord& child : children) {
            // Moving "a\b" to "c" turns "a\b\x.txt" into "c" plus "\x.txt", that is "c\x.txt".
            const QString newPath = target + child.path->mid(source.size());
            ALog(QStringLiteral("替换MOVE:old= ") + *child.path + QStringLiteral("  new=") + newPath);
            // A child never synced (a folder made here) has no cloud place the move could carry:
            // it keeps its last path and still reads as new. Given the new place, a new folder
            // would read as synced and then deleted in the cloud, and go with what it holds.
            std::optional<QString> newLastPath = child.lastPath;
            if (movedInCloud && hasSyncRecord(child)) {
                // A last path below the source keeps its own remainder: for the same move,
                // "a\b\old.txt" becomes "c\old.txt" even if the child is now called x.txt. A
                // missing last path, or one elsewhere, is replaced by the child's new path.
                const bool lastBelow = child.lastPath && recordPathRules().isWithin(*child.lastPath, source);
                newLastPath = lastBelow ? target + child.lastPath->mid(source.size()) : newPath;
                child.lastPath = newLastPath;
            }
            ALog(QStringLiteral("替换MOVE: lastPath old= ") + db::fieldText(child.lastPath) + QStringLiteral("  new=") +
                 db::fieldText(newLastPath));
            child.path = newPath;
            child.eventType = FileEventType::delete_;
            child.eventTime = time;
        }
        if (!children.empty()) co_await dao.updateEntityList(std::move(children));
    }

    if (old && existing) {
        // Since isDirectory is the opposite of old->isFile here, isFile == isDirectory means that
        // one record is a file and the other a folder. A synced target therefore conflicts with a
        // synced source, or with a source of the other kind, and then both rows are kept.
        const bool conflict = hasSyncRecord(*existing) && (hasSyncRecord(*old) || existing->isFile == isDirectory);
        if (conflict) {
            SyncRecord aside = *existing;
            aside.path = deleteMarkerPath(target, time);
            // The target's row gives up its path before the moved row takes it, so the two never
            // hold the same path.
            co_await dao.updateEntity(aside);
            ALog(QStringLiteral("onMovedTo:3 =") + aside.toString());
            SyncRecord moved = *old;
            moved.path = target;
            moved.eventType = FileEventType::delete_;
            moved.eventTime = time;
            if (movedInCloud) moved.lastPath = target;
            co_await dao.updateEntity(moved);
            ALog(QStringLiteral("onMovedTo:4 =") + moved.toString());
            co_return moved;
        }
        // Without a conflict one row is enough, and the one with sync data wins. An unsynced
        // target row is dropped even if the source is unsynced too; otherwise the source row is
        // dropped and the target's row carries on.
        if (!hasSyncRecord(*existing)) {
            co_await dao.deleteById(existing->id);
            ALog("onMovedTo:2 删除当前文件=null");
            existing.reset();
        } else if (!hasSyncRecord(*old)) {
            co_await dao.deleteById(old->id);
            old.reset();
        }
    }
    if (existing) ALog(QStringLiteral("onMovedTo:5 =") + existing->toString());
    if (old) ALog(QStringLiteral("onMovedTo:6 =") + old->toString());
    // At most one of the two is still set at this point, because the block above either returned
    // or reset one.
    std::optional<SyncRecord> kept = old ? old : existing;
    // Neither path was recorded, so the entry gets a fresh row at the target; the source path is
    // not stored in it.
    if (!kept) {
        SyncCompanion created;
        created.path = std::optional<QString>(target);
        created.isFile = !isDirectory;
        created.eventType = std::optional<FileEventType>(FileEventType::move);
        created.eventTime = time_util::utcTime();
        const SyncRecord inserted = co_await dao.insertOne(created);
        ALog(QStringLiteral("onMovedTo:1=") + inserted.toString());
        co_return inserted;
    }
    kept->isFile = !isDirectory;
    kept->path = target;
    kept->eventTime = time;
    // For a move made only locally, lastPath stays as stored.
    if (movedInCloud) kept->lastPath = target;
    co_await dao.updateEntity(*kept);
    co_return *kept;
}

// The whole move is one transaction because its steps pass through states that must not remain,
// such as a cleared target whose source rows have not moved yet.
QCoro::Task<SyncRecord> onMovedToOn(SqlExecutor executor, QString from, QString to, QDateTime time, bool movedInCloud) {
    auto result = std::make_shared<SyncRecord>();
    const SqlExecutor::TransactionBody body = [=](const SqlExecutor& inner) -> QCoro::Task<> {
        *result = co_await moveInTransaction(inner, from, to, time, movedInCloud);
    };
    co_await executor.transaction(body);
    co_return *result;
}

}  // namespace

// Gives for example "a\b_delete_1f2e3d4c_1700000000000": eight hex digits of a random UUID, then
// the time in milliseconds. The random part keeps two markers apart when path and time are the
// same.
QString deleteMarkerPath(const QString& path, const QDateTime& time) {
    return path + QStringLiteral("_delete_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + u'_' +
           QString::number(time.toMSecsSinceEpoch());
}

// The AppDatabase must be registered before the first call.
FileSyncInfoDao FileSyncInfoDao::current() {
    return FileSyncInfoDao(DependencyRegistry::instance().find<db::AppDatabase>()->executor());
}

// The work is done in a free coroutine that takes the executor by value, so the pending task does
// not refer to this DAO, which may be a temporary. A member coroutine would hold on to this
// instead.
QCoro::Task<std::optional<SyncRecord>> FileSyncInfoDao::loadByPath(QString path) const {
    return loadByPathOn(executor_, std::move(path));
}

// Several rows may come back, spellings that differ only in case, and the caller has to choose
// among them; loadByPath throws on more than one.
QCoro::Task<SyncRecords> FileSyncInfoDao::loadByPathIgnoreCase(QString path) const {
    return selectWhere(executor_, QStringLiteral("LOWER(path) = LOWER(?1)"), {normalizePath(path)});
}

QCoro::Task<SyncRecords> FileSyncInfoDao::loadByLastPath(QString path) const {
    return selectWhere(executor_, QStringLiteral("delete_path = ?1"), {std::move(path)});
}

QCoro::Task<SyncRecords> FileSyncInfoDao::loadByServerId(QString serverId) const {
    return selectWhere(executor_, QStringLiteral("server_id = ?1"), {std::move(serverId)});
}

QCoro::Task<SyncRecords> FileSyncInfoDao::loadAllSubFiles(QString folder) const {
    return selectWhere(executor_, db::pathPrefixCondition(QStringLiteral("path"), 1), {below(folder)});
}

// The folder is matched against delete_path, so pass the deleted folder's marker path to get what
// was deleted along with it.
QCoro::Task<SyncRecords> FileSyncInfoDao::loadAllDeletedSubFiles(QString folder) const {
    return selectWhere(executor_, QStringLiteral("path IS NULL AND ") + db::pathPrefixCondition(QStringLiteral("delete_path"), 1),
                       {below(folder)});
}

QCoro::Task<SyncRecords> FileSyncInfoDao::loadAll() const { return loadAllOn(executor_); }

QCoro::Task<ChangeMark> FileSyncInfoDao::changeMark() const { return changeMarkOn(executor_); }

QCoro::Task<SyncRecord> FileSyncInfoDao::insertOne(SyncCompanion companion) const {
    return insertOneOn(executor_, std::move(companion));
}

QCoro::Task<std::optional<SyncRecord>> FileSyncInfoDao::insertUnlessPathTaken(SyncCompanion companion) const {
    return insertUnlessPathTakenOn(executor_, std::move(companion));
}

QCoro::Task<SyncRecord> FileSyncInfoDao::insertOrUpdate(SyncCompanion companion) const {
    return insertOrUpdateOn(executor_, std::move(companion));
}

QCoro::Task<bool> FileSyncInfoDao::updateEntity(SyncRecord record) const { return updateEntityOn(executor_, std::move(record)); }

QCoro::Task<bool> FileSyncInfoDao::updateEntityList(SyncRecords records) const {
    return updateEntityListOn(executor_, std::move(records));
}

QCoro::Task<SyncRecord> FileSyncInfoDao::onMovedTo(QString from, QString to, QDateTime time, bool movedInCloud) const {
    return onMovedToOn(executor_, std::move(from), std::move(to), std::move(time), movedInCloud);
}

QCoro::Task<QString> FileSyncInfoDao::setSubFilesToDelete(QString folder, QDateTime time) const {
    return setSubFilesToDeleteOn(executor_, std::move(folder), std::move(time));
}

QCoro::Task<std::int64_t> FileSyncInfoDao::deleteById(std::int64_t id) const { return deleteByIdOn(executor_, id); }

QCoro::Task<std::int64_t> FileSyncInfoDao::deleteByPath(QString path) const {
    return deleteByPathOn(executor_, std::move(path));
}

}  // namespace iw::file_sync
