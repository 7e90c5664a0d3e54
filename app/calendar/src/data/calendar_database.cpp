/*
 * Keeps tasks and task groups in a SQLite file for each user folder. Nothing is opened until the
 * first statement calls executor(), which connects and has prepareSchema check or create the
 * tables. Inserts replace: within one transaction the stored rows of the same id are deleted and
 * the new ones written. Reads go through selectRows, which maps each result row to a data object.
 * close() folds the write-ahead log into the file before it shuts the connection.
 */
#include "calendar/data/calendar_database.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/database.h"
#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/local_paths.h"

#include <QHash>
#include <QRegularExpression>


namespace iw::calendar {
namespace {

const db::DatabaseFileNames calendarFileNames{QStringLiteral("en_calendar_db.sqlite"), QStringLiteral("calendar_db.sqlite")};

// SQLite 3.15 takes at most 999 parameters per statement.
constexpr std::size_t maxParameters = 999;

// The folder name joins a path, so only the names the program makes are taken.
bool isUserFolderName(const QString& name) {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    return name == QLatin1String("default") || decimal.match(name).hasMatch();
}

// For statements whose change count does not matter; errors still reach the awaiting caller.
QCoro::Task<> run(const db::SqlExecutor& executor, QString sql, db::SqlParams params = {}) {
    QCoro::Task<db::ExecResult> running = executor.execute(std::move(sql), std::move(params));
    co_await std::move(running);
}

// Version 0 is a new file: both tables and the version. 1 is used as it is. Nothing is written
// before the version is known, so a file of another version stays byte-identical.
QCoro::Task<> prepareSchema(const db::SqlExecutor& opening) {
    QCoro::Task<db::SqlResult> reading = opening.select(QStringLiteral("PRAGMA user_version"));
    const db::SqlResult version = co_await std::move(reading);
    const std::int64_t stored = std::get<std::int64_t>(version.rows.at(0).values.at(0));
    if (stored != 0 && stored != calendarSchemaVersion)
        throw db::DatabaseSetupError(QStringLiteral("the to-do database's schema version changed from %1 to %2 without an "
                                                    "upgrade strategy: no upgrade step from version %1")
                                         .arg(stored)
                                         .arg(calendarSchemaVersion));
    QCoro::Task<db::SqlResult> journal = opening.select(QStringLiteral("PRAGMA journal_mode = WAL"));
    co_await std::move(journal);
    // This setting belongs to the connection and is not stored in the file, so it has to run
    // before the early return for existing databases.
    QCoro::Task<> synchronous = run(opening, QStringLiteral("PRAGMA synchronous = NORMAL"));
    co_await std::move(synchronous);
    if (stored == calendarSchemaVersion) co_return;
    // The version number is written in the same transaction as the tables. If creating them fails,
    // the file stays at version 0 and the next opening starts over.
    QCoro::Task<> creating = opening.transaction([](const db::SqlExecutor& inner) -> QCoro::Task<> {
        const QStringList statements{TaskTable::createSql, TaskGroupTable::createSql,
                                     QStringLiteral("PRAGMA user_version = %1").arg(calendarSchemaVersion)};
        for (const QString& sql : statements) {
            QCoro::Task<> step = run(inner, sql);
            co_await std::move(step);
        }
    });
    co_await std::move(creating);
}

template <class Table, class Row>
QCoro::Task<std::vector<Row>> selectRows(const db::SqlExecutor& executor, QString sql, db::SqlParams params = {}) {
    QCoro::Task<std::vector<Row>> selecting = executor.selectMapped<std::vector<Row>>(
        std::move(sql), std::move(params), [](const db::SqlResult& result) {
            std::vector<Row> rows;
            rows.reserve(result.rows.size());
            for (std::size_t i = 0; i < result.rows.size(); ++i) rows.push_back(Table::map(result, i));
            return rows;
        });
    co_return co_await std::move(selecting);
}

// "task_list_id = ?N", or IS NULL for none (then no parameter is added).
QString groupCondition(const std::optional<QString>& groupId, db::SqlParams& params) {
    // A comparison with = NULL matches no row in SQL, hence the separate form. The placeholder
    // number is the list's size after the push, so an empty list gives ?1 and the value always
    // sits at the position its number names.
    if (!groupId) return QStringLiteral("\"task_list_id\" IS NULL");
    params.push_back(*groupId);
    return QStringLiteral("\"task_list_id\" = ?%1").arg(params.size());
}

// Deletes the tasks with the given ids in chunks of at most maxParameters ids, all of one size
// (the last one filled up with NULL, which matches no task: the column is NOT NULL), so one
// prepared statement runs them all on the worker.
QCoro::Task<std::int64_t> deleteTaskIds(const db::SqlExecutor& executor, QStringList taskIds) {
    // Without this return the chunk count would be 0 and the next division would divide by zero.
    if (taskIds.isEmpty()) co_return 0;
    const auto ids = static_cast<std::size_t>(taskIds.size());
    // Both divisions round up. For 2000 ids there are 3 chunks of 667, which makes 2001 places and
    // leaves one to fill with NULL. Rounding the chunk count up first is what keeps a chunk within
    // maxParameters.
    const std::size_t chunks = (ids + maxParameters - 1) / maxParameters;
    const std::size_t perChunk = (ids + chunks - 1) / chunks;
    QStringList placeholders;
    for (std::size_t i = 1; i <= perChunk; ++i) placeholders << QStringLiteral("?%1").arg(i);
    db::BatchParams chunkParams;
    for (std::size_t i = 0; i < chunks * perChunk; ++i) {
        chunkParams.add(i < ids ? db::SqlValue(taskIds[static_cast<qsizetype>(i)]) : db::SqlValue());
        // Closes a parameter row after every perChunk values; the total is a multiple of perChunk,
        // so no row stays half filled.
        if ((i + 1) % perChunk == 0) chunkParams.endRow();
    }
    QCoro::Task<db::ExecResult> deleting = executor.executeBatch(
        QStringLiteral("DELETE FROM \"task\" WHERE \"task_id\" IN (%1)").arg(placeholders.join(u',')), std::move(chunkParams));
    co_return (co_await std::move(deleting)).changes;
}

// The rows a sequence of replace-by-id writes leaves: the last row of each task id, in the order
// of those last rows.
std::vector<std::size_t> lastOfEachTaskId(const QStringList& taskIds) {
    QHash<QString, std::size_t> lastIndex;
    lastIndex.reserve(taskIds.size());
    const auto count = static_cast<std::size_t>(taskIds.size());
    // Later entries overwrite earlier ones: for the ids a, b, a the map ends with a at 2 and b at
    // 1, and the kept indexes are 1 and 2.
    for (std::size_t i = 0; i < count; ++i) lastIndex[taskIds[static_cast<qsizetype>(i)]] = i;
    // As many keys as ids means there are no duplicates, which spares the second round of lookups.
    const bool allDistinct = static_cast<std::size_t>(lastIndex.size()) == count;
    std::vector<std::size_t> kept;
    kept.reserve(static_cast<std::size_t>(lastIndex.size()));
    for (std::size_t i = 0; i < count; ++i)
        if (allDistinct || lastIndex.value(taskIds[static_cast<qsizetype>(i)]) == i) kept.push_back(i);
    return kept;
}

}  // namespace

// Only gathers the settings; the file is opened later by CalendarDatabase::executor().
CalendarConnection _openConnection(std::optional<QString> userFolder, std::optional<QString> baseFolder) {
    return CalendarConnection{std::move(userFolder), db::configuredDatabaseSettings().passphrase.toUtf8(), std::move(baseFolder)};
}

CalendarDatabase::CalendarDatabase(CalendarConnection connection) : connection_(std::move(connection)) {}
CalendarDatabase::~CalendarDatabase() = default;

// Resolved once and then remembered, so this object stays with one folder even if the current user
// id changes later. A folder given in the connection takes precedence.
QString CalendarDatabase::userFolder() {
    if (!resolvedFolder_) resolvedFolder_ = connection_.userFolder ? *connection_.userFolder : util::getUserId();
    return *resolvedFolder_;
}

// Only composes the path; it neither opens the file nor checks the folder name as executor() does.
QString CalendarDatabase::filePath() {
    const QString folder = connection_.baseFolder ? *connection_.baseFolder + u'/' + userFolder() : db::userDatabaseFolder(userFolder());
    return folder + u'/' + calendarFileNames.encrypted;
}

// Connects on the first call and returns the same database's executor afterwards. The folder name
// is checked before connecting because it becomes part of a path; a name that fails throws and
// leaves database_ empty, so the next call checks again.
const db::SqlExecutor& CalendarDatabase::executor() {
    if (!database_) {
        const QString folder = userFolder();
        if (!isUserFolderName(folder))
            throw db::DatabaseSetupError(QStringLiteral("the to-do database's user folder \"%1\" is no user id").arg(folder));
        database_ = db::connect(
            folder, connection_.passphrase,
            [](const db::SqlExecutor& opening, bool) { return prepareSchema(opening); }, calendarFileNames,
            connection_.baseFolder.value_or(QString()));
    }
    return database_->executor();
}

QCoro::Task<std::int64_t> CalendarDatabase::insertTask(TaskData row) {
    std::int64_t id = 0;
    const TaskCompanion change = row.toCompanion();
    // Checked before the transaction starts, so a row that fails here has not yet cost the stored
    // row its place.
    TaskTable::validateIntegrity(change, true);
    // The lambda refers to this coroutine's locals, which stay alive because the transaction is
    // awaited before returning.
    QCoro::Task<> writing = executor().transaction([&](const db::SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<std::int64_t> deleting = deleteTaskIds(inner, QStringList{row.taskId});
        co_await std::move(deleting);
        QCoro::Task<std::int64_t> inserting = db::insertRow<TaskTable>(inner, change);
        id = co_await std::move(inserting);
    });
    co_await std::move(writing);
    co_return id;
}

QCoro::Task<> CalendarDatabase::insertTasks(std::vector<TaskData> rows) {
    QStringList taskIds;
    taskIds.reserve(static_cast<qsizetype>(rows.size()));
    // The ids are collected before the rows are moved away on the next line.
    for (const TaskData& row : rows) taskIds << row.taskId;
    // The row maker holds the rows through a shared pointer, so copying the lambda does not copy
    // the whole list.
    const auto shared = std::make_shared<std::vector<TaskData>>(std::move(rows));
    QCoro::Task<> inserting = insertTasks(TaskRowSource{std::move(taskIds), [shared](std::size_t row) { return (*shared)[row]; }});
    co_await std::move(inserting);
}

QCoro::Task<> CalendarDatabase::insertTasks(TaskRowSource rows) {
    // An empty list returns before executor() is called, so it neither opens the database nor
    // starts a transaction.
    if (rows.taskIds.isEmpty()) co_return;
    QCoro::Task<> writing = executor().transaction([&](const db::SqlExecutor& inner) -> QCoro::Task<> {
        // The stored rows of these ids go first (an id given twice matches the same rows), so the
        // worker deletes them while the rows to keep are picked; each row is made and checked as
        // its batch is filled, while the worker writes the batch before. A failure of either
        // undoes both.
        QCoro::Task<std::int64_t> deleting = deleteTaskIds(inner, rows.taskIds);
        const std::vector<std::size_t> kept = lastOfEachTaskId(rows.taskIds);
        // Row numbers here count the kept rows, so kept maps them back to positions in the source.
        // For the ids a, b, a, row 0 is source row 1 and row 1 is source row 2.
        QCoro::Task<std::int64_t> inserting = db::insertMadeRows<TaskTable, TaskCompanion>(
            inner, kept.size(), [&rows, &kept](std::size_t row) { return rows.rowOf(kept[row]).toCompanion(); });
        // Both tasks are awaited even if the first fails, because the insert still refers to kept
        // and rows, which must outlive it. The first error is the one reported, and rethrowing it
        // makes the transaction fail.
        std::exception_ptr failure;
        try {
            co_await std::move(deleting);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            co_await std::move(inserting);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        if (failure) std::rethrow_exception(failure);
    });
    co_await std::move(writing);
}

QCoro::Task<std::int64_t> CalendarDatabase::updateTask(TaskData row) {
    const TaskCompanion change = row.toCompanion();
    // The table has no index on task_id, so finding a row by it reads the whole table. A task id
    // names at most one row (every insert replaces the rows of its id), so the row id the record
    // was read with finds that row at once; a row replaced since has a new id (they are never
    // reused) and is found by its task id.
    if (row.id > 0) {
        // Both ids must match, so a row id that does not belong to this task cannot update another
        // task's row.
        QCoro::Task<std::int64_t> updatingById =
            db::updateRows<TaskTable>(executor(), change, QStringLiteral("\"id\" = ?1 AND \"task_id\" = ?2"), {row.id, row.taskId});
        const std::int64_t changed = co_await std::move(updatingById);
        if (changed > 0) co_return changed;
    }
    // Reached when the record has no row id or its row has been replaced. A result of 0 means that
    // no row has this task id.
    QCoro::Task<std::int64_t> updating = db::updateRows<TaskTable>(executor(), change, QStringLiteral("\"task_id\" = ?1"), {row.taskId});
    co_return co_await std::move(updating);
}

// Not a coroutine itself, so an error thrown by executor(), such as a refused folder name, comes
// out of the call and not out of the await.
QCoro::Task<std::vector<TaskData>> CalendarDatabase::getAllTasks() {
    return selectRows<TaskTable, TaskData>(executor(), QStringLiteral("SELECT * FROM \"task\""));
}

// Rows flagged as deleted stay in the table; getAllTasks and getTasksByGroupId return them too, so
// their callers have to expect them.
QCoro::Task<std::vector<TaskData>> CalendarDatabase::getAllNotDeletedTask() {
    return selectRows<TaskTable, TaskData>(executor(), QStringLiteral("SELECT * FROM \"task\" WHERE \"deleted\" = 0"));
}

// Passing nullopt selects the tasks that belong to no group, not the tasks of all groups.
QCoro::Task<std::vector<TaskData>> CalendarDatabase::getTasksByGroupId(std::optional<QString> groupId) {
    db::SqlParams params;
    const QString condition = groupCondition(groupId, params);
    return selectRows<TaskTable, TaskData>(executor(), QStringLiteral("SELECT * FROM \"task\" WHERE ") + condition,
                                           std::move(params));
}

// Removes the rows outright instead of setting their deleted flag. An empty list gives 0 without
// running a delete.
QCoro::Task<std::int64_t> CalendarDatabase::deleteTasks(QStringList taskIds) {
    QCoro::Task<std::int64_t> deleting = deleteTaskIds(executor(), taskIds);
    co_return co_await std::move(deleting);
}

QCoro::Task<std::int64_t> CalendarDatabase::deleteAllTasks() {
    QCoro::Task<db::ExecResult> deleting = executor().execute(QStringLiteral("DELETE FROM \"task\""));
    co_return (co_await std::move(deleting)).changes;
}

QCoro::Task<> CalendarDatabase::insertTaskGroup(std::vector<TaskGroupData> rows) {
    std::vector<TaskGroupCompanion> changes;
    // All rows are converted and checked before the first write, so one bad row stops the whole
    // list while the table is untouched. changes[i] stays paired with rows[i], which the loop
    // below depends on.
    for (const TaskGroupData& row : rows) {
        changes.push_back(row.toCompanion());
        TaskGroupTable::validateIntegrity(changes.back(), true);
    }
    if (changes.empty()) co_return;
    QCoro::Task<> writing = executor().transaction([&](const db::SqlExecutor& inner) -> QCoro::Task<> {
        // Handled one by one in list order, so of two rows with the same list id the later
        // replaces the earlier. A row without a list id replaces the stored rows that have none.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            db::SqlParams params;
            const QString condition = groupCondition(rows[i].taskListId, params);
            QCoro::Task<> deleting = run(inner, QStringLiteral("DELETE FROM \"task_group\" WHERE ") + condition, std::move(params));
            co_await std::move(deleting);
            QCoro::Task<std::int64_t> inserting = db::insertRow<TaskGroupTable>(inner, changes[i]);
            co_await std::move(inserting);
        }
    });
    co_await std::move(writing);
}

QCoro::Task<bool> CalendarDatabase::updateTaskGroup(TaskGroupData row) {
    // The key is copied out first, because the row is moved in the same call that uses it.
    const std::optional<QString> storedId = row.taskListId;
    return updateTaskGroupAt(storedId, std::move(row));
}

// storedId finds the stored row and may differ from the list id inside the row passed in, which
// updateTaskGroup never lets happen.
QCoro::Task<bool> CalendarDatabase::updateTaskGroupAt(std::optional<QString> storedId, TaskGroupData row) {
    db::SqlParams params;
    const QString condition = groupCondition(storedId, params);
    QCoro::Task<std::int64_t> updating = db::updateRows<TaskGroupTable>(executor(), row.toCompanion(), condition, std::move(params));
    co_await std::move(updating);
    // The change count is not looked at: true means the statement ran without an error, even if no
    // group matched.
    co_return true;
}

QCoro::Task<std::vector<TaskGroupData>> CalendarDatabase::getAllTaskGroup() {
    return selectRows<TaskGroupTable, TaskGroupData>(executor(), QStringLiteral("SELECT * FROM \"task_group\""));
}

QCoro::Task<std::vector<TaskGroupData>> CalendarDatabase::getAllNotDeletedTaskGroup() {
    return selectRows<TaskGroupTable, TaskGroupData>(executor(),
                                                     QStringLiteral("SELECT * FROM \"task_group\" WHERE \"deleted\" = 0"));
}

// Finds groups flagged as deleted as well. A group stored without a list id cannot be found here,
// since = never matches NULL.
QCoro::Task<std::optional<TaskGroupData>> CalendarDatabase::getTaskGroupByID(QString groupId) {
    QCoro::Task<std::vector<TaskGroupData>> selecting = selectRows<TaskGroupTable, TaskGroupData>(
        executor(), QStringLiteral("SELECT * FROM \"task_group\" WHERE \"task_list_id\" = ?1 LIMIT 1"), {groupId});
    const std::vector<TaskGroupData> rows = co_await std::move(selecting);
    if (rows.empty()) co_return std::nullopt;
    co_return rows.front();
}

// Deletes the row itself, not just its flag, and returns 0 for an unknown id.
QCoro::Task<std::int64_t> CalendarDatabase::deleteTaskGroupByID(QString groupId) {
    QCoro::Task<db::ExecResult> deleting =
        executor().execute(QStringLiteral("DELETE FROM \"task_group\" WHERE \"task_list_id\" = ?1"), {groupId});
    co_return (co_await std::move(deleting)).changes;
}

QCoro::Task<std::int64_t> CalendarDatabase::deleteAllTaskGroups() {
    QCoro::Task<db::ExecResult> deleting = executor().execute(QStringLiteral("DELETE FROM \"task_group\""));
    co_return (co_await std::move(deleting)).changes;
}

QCoro::Task<> CalendarDatabase::close() {
    // If no statement ever asked for the executor, there is no connection to end.
    if (!database_) co_return;
    std::exception_ptr failure;
    try {
        // A file that never opened has no log to fold in; its error was reported to its callers.
        QCoro::Task<> opened = database_->ready();
        co_await std::move(opened);
        // TRUNCATE copies the log's content into the database file and then cuts the log to zero
        // length. It needs an opened file, hence the wait for ready() before it.
        QCoro::Task<db::SqlResult> checkpoint = database_->executor().select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        co_await std::move(checkpoint);
    } catch (const db::DatabaseSetupError&) {
    } catch (...) {
        // Held back so that the connection is still closed below; the error is rethrown only after
        // that.
        failure = std::current_exception();
    }
    // database_ stays set afterwards, so executor() would hand out the closed database's executor
    // and not reconnect. This has to be the last call on the object that touches the data.
    QCoro::Task<> closing = database_->close();
    co_await std::move(closing);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace iw::calendar
