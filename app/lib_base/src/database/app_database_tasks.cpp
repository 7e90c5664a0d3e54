// AppDatabase's reads of the knowledge tables and its transfer-task operations.

#include "lib_base/database/app_database.h"

#include "core/clock.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/database/tables/milliseconds_time.h"

#include <QDebug>

namespace iw::db {
namespace {

template <class Table, class Row>
QCoro::Task<std::vector<Row>> selectAllRows(SqlExecutor executor) {
    QCoro::Task<SqlResult> selecting = executor.select(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(Table::tableName));
    const SqlResult result = co_await std::move(selecting);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < result.rows.size(); ++i) rows.push_back(Table::map(result, i));
    co_return rows;
}

QCoro::Task<std::int64_t> setTask(SqlExecutor executor, ColumnValues columns, std::int64_t id) {
    QCoro::Task<std::int64_t> updating = updateColumns(executor, QString::fromLatin1(DownloadTasksTable::tableName),
                                                       std::move(columns), QStringLiteral("\"id\" = ?1"), {id});
    co_return co_await std::move(updating);
}

SqlValue statusValue(DownloadTaskStatus status) { return StatusConverter::toSql(status); }

}  // namespace

QCoro::Task<std::vector<KnowledgeBaseData>> AppDatabase::getAllBase() const {
    return selectAllRows<KnowledgeBaseTable, KnowledgeBaseData>(executor());
}

QCoro::Task<std::vector<KnowledgeData>> AppDatabase::getAllPoint() const {
    return selectAllRows<KnowledgeTable, KnowledgeData>(executor());
}

QCoro::Task<std::optional<DownloadTask>> AppDatabase::addTask(QString savedDir, QString fileName, QString headers,
                                                              QString fileId, std::optional<QString> userId) const {
    DownloadTasksCompanion task;
    task.status = DownloadTaskStatus::enqueued;
    task.receive = std::int64_t{0};
    task.total = std::int64_t{0};
    task.fileName = std::move(fileName);
    task.savedDir = std::move(savedDir);
    task.headers = std::move(headers);
    task.timeCreated = DateTimeWithMillisecondsConverter::toSql(clock().now());
    task.fileId = std::move(fileId);
    task.type = TaskType::upload;
    task.userId = userId.value_or(localUserId());
    DownloadTasksTable::validateIntegrity(task, true);

    // No RETURNING in this SQLite: the row is read back by its new id in the same transaction.
    auto stored = std::make_shared<std::optional<DownloadTask>>();
    const SqlExecutor::TransactionBody body = [task, stored](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<std::int64_t> inserting =
            insertColumns(inner, QString::fromLatin1(DownloadTasksTable::tableName), task.toColumns());
        const std::int64_t id = co_await std::move(inserting);
        QCoro::Task<SqlResult> reading = inner.select(QStringLiteral("SELECT * FROM download_tasks WHERE id = ?1"), {id});
        const SqlResult result = co_await std::move(reading);
        if (!result.rows.empty()) *stored = DownloadTasksTable::map(result, 0);
    };
    QCoro::Task<> adding = executor().transaction(body);
    co_await std::move(adding);
    co_return *stored;
}

QCoro::Task<std::int64_t> AppDatabase::updateTask(std::int64_t receive, std::int64_t total, std::int64_t id) const {
    return setTask(executor(),
                   {{QStringLiteral("status"), statusValue(DownloadTaskStatus::running)},
                    {QStringLiteral("receive"), receive},
                    {QStringLiteral("total"), total}},
                   id);
}

QCoro::Task<std::int64_t> AppDatabase::completeTask(std::int64_t id, std::int64_t total) const {
    return setTask(executor(), {{QStringLiteral("status"), statusValue(DownloadTaskStatus::complete)}, {QStringLiteral("total"), total}}, id);
}

QCoro::Task<std::int64_t> AppDatabase::failedTask(std::int64_t id) const {
    return setTask(executor(), {{QStringLiteral("status"), statusValue(DownloadTaskStatus::failed)}}, id);
}

QCoro::Task<std::int64_t> AppDatabase::pauseTask(std::int64_t id) const {
    return setTask(executor(), {{QStringLiteral("status"), statusValue(DownloadTaskStatus::paused)}}, id);
}

QCoro::Task<std::int64_t> AppDatabase::resumeTask(std::int64_t id) const {
    return setTask(executor(), {{QStringLiteral("status"), statusValue(DownloadTaskStatus::running)}}, id);
}

QCoro::Task<std::int64_t> AppDatabase::removeTasks(std::vector<std::int64_t> ids) const {
    if (ids.empty()) co_return 0;
    SqlParams params;
    QStringList placeholders;
    for (const std::int64_t id : ids) {
        params.push_back(id);
        placeholders << QStringLiteral("?%1").arg(params.size());
    }
    QCoro::Task<ExecResult> deleting = executor().execute(
        QStringLiteral("DELETE FROM download_tasks WHERE id IN (%1)").arg(placeholders.join(QStringLiteral(", "))),
        std::move(params));
    const ExecResult result = co_await std::move(deleting);
    co_return result.changes;
}

std::unique_ptr<WatchedQuery> AppDatabase::listenTaskByUser(std::optional<QString> userId, TasksHandler onTasks,
                                                            SqlExecutor::ErrorHandler onError) const {
    const QString owner = userId.value_or(localUserId());
    qDebug().noquote() << QStringLiteral("userId ;;;;;;;;;;;;; ") + owner;
    return executor().watch(
        QStringLiteral("SELECT * FROM download_tasks WHERE user_id = ?1 ORDER BY time_created DESC"), {owner},
        [onTasks](const SqlResult& result) {
            std::vector<DownloadTask> tasks;
            for (std::size_t i = 0; i < result.rows.size(); ++i) tasks.push_back(DownloadTasksTable::map(result, i));
            onTasks(tasks);
        },
        std::move(onError));
}

}  // namespace iw::db
