#include "lib_base/database/table_writes.h"

#include "database/sql_tokenizer.h"

#include <QStringList>

#include <map>

namespace iw::db {
namespace {

// Appends the identifier in double quotes, each double quote in it doubled.
void appendQuoted(QString& sql, const QString& identifier) {
    sql += u'"';
    if (identifier.contains(u'"')) sql += QString(identifier).replace(u'"', QStringLiteral("\"\""));
    else sql += identifier;
    sql += u'"';
}

QString quoted(const QString& identifier) {
    QString sql;
    appendQuoted(sql, identifier);
    return sql;
}

// What a column of file_sync_info holds when an insert leaves it out.
QString fileSyncInfoDefault(const QString& column) {
    static const std::map<QString, QString> defaults{
        {QStringLiteral("event_time"), QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)")},
        {QStringLiteral("is_file"), QStringLiteral("1")},
        {QStringLiteral("is_sync"), QStringLiteral("0")}};
    const auto found = defaults.find(column);
    return found == defaults.end() ? QStringLiteral("NULL") : found->second;
}

// Rewrites "excluded.<column>" in an expression: a bound parameter for a column the new row
// holds, the column's default otherwise. Text inside strings and comments is left alone.
QString bindExcluded(const QString& expression, const ColumnValues& newRow, SqlParams& params) {
    const std::vector<SqlToken> tokens = tokenizeSql(expression);
    QString rewritten;
    qsizetype copied = 0;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        const bool isExcluded = tokens[i].kind == SqlToken::Kind::word &&
                                tokens[i].text.compare(QLatin1String("excluded"), Qt::CaseInsensitive) == 0 &&
                                tokens[i + 1].text == QLatin1String(".");
        if (!isExcluded) continue;
        const SqlToken& column = tokens[i + 2];
        rewritten += expression.mid(copied, tokens[i].offset - copied);
        const auto given = std::find_if(newRow.begin(), newRow.end(), [&](const auto& c) { return c.first == column.text; });
        if (given == newRow.end()) {
            rewritten += u'(' + fileSyncInfoDefault(column.text) + u')';
        } else {
            params.push_back(given->second);
            rewritten += QStringLiteral("?%1").arg(params.size());
        }
        copied = column.offset + column.length;
        i += 2;
    }
    return rewritten + expression.mid(copied);
}

// Rows per batch: the next batch's parameters are made on this thread while the worker writes
// the one before. The first batch is small, so the worker starts at once; each next one doubles
// up to the most, so few statements are prepared.
constexpr std::size_t firstBatchRows = 64;
constexpr std::size_t mostBatchRows = 4096;

bool sameColumns(const ColumnValues& a, const ColumnValues& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) { return x.first == y.first; });
}

// "INSERT INTO "t" ("a", "b") VALUES (?1, ?2)", appended piece by piece: a row inserted on its
// own builds it every time.
QString insertSql(const QString& table, const QStringList& columns) {
    QString sql = QStringLiteral("INSERT INTO ");
    appendQuoted(sql, table);
    if (columns.empty()) return sql + QStringLiteral(" DEFAULT VALUES");
    sql += QStringLiteral(" (");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        appendQuoted(sql, columns[i]);
    }
    sql += QStringLiteral(") VALUES (");
    for (qsizetype i = 1; i <= columns.size(); ++i) {
        if (i > 1) sql += QStringLiteral(", ");
        sql += u'?';
        sql += QString::number(i);
    }
    sql += u')';
    return sql;
}

QString insertSql(const QString& table, const ColumnValues& shape) {
    QStringList columns;
    for (const auto& column : shape) columns << column.first;
    return insertSql(table, columns);
}

std::size_t nextBatchRows(std::size_t rows) { return std::min(rows * 2, mostBatchRows); }

// Awaits every posted batch, so one failing leaves none of them pending; the first error is
// rethrown. Completes with the rows inserted.
QCoro::Task<std::int64_t> awaitBatches(std::vector<QCoro::Task<ExecResult>> posted) {
    std::int64_t inserted = 0;
    std::exception_ptr firstError;
    for (QCoro::Task<ExecResult>& batch : posted) {
        try {
            const ExecResult result = co_await std::move(batch);
            inserted += result.changes;
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    co_return inserted;
}

// The posting runs in a savepoint of its own: a failing row undoes every batch of this insert,
// also those the worker ran after it.
using BatchPosting = std::function<QCoro::Task<std::int64_t>(const SqlExecutor& inner)>;
QCoro::Task<std::int64_t> inSavepoint(const SqlExecutor& executor, BatchPosting posting) {
    auto inserted = std::make_shared<std::int64_t>(0);
    const SqlExecutor::TransactionBody body = [posting = std::move(posting), inserted](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<std::int64_t> posted = posting(inner);
        *inserted = co_await std::move(posted);
    };
    QCoro::Task<> running = executor.transaction(body);
    co_await std::move(running);
    co_return *inserted;
}

// Each batch is posted as soon as it is made (a Task runs until its first wait), so the worker
// writes one while the next is made.
QCoro::Task<std::int64_t> postBatches(const SqlExecutor& executor, QString table, std::size_t count, RowColumns columnsOf) {
    std::vector<QCoro::Task<ExecResult>> posted;
    std::optional<ColumnValues> next;
    std::size_t rowsPerBatch = firstBatchRows;
    for (std::size_t index = 0; index < count; rowsPerBatch = nextBatchRows(rowsPerBatch)) {
        const ColumnValues shape = next ? std::move(*next) : columnsOf(index);
        next.reset();
        BatchParams batch;
        batch.reserve(std::min(rowsPerBatch, count - index) * shape.size());
        const auto add = [&batch](ColumnValues columns) {
            for (auto& column : columns) batch.add(std::move(column.second));
            batch.endRow();
        };
        const QString sql = insertSql(table, shape);
        add(shape);
        for (++index; index < count && batch.rowCount() < rowsPerBatch; ++index) {
            ColumnValues columns = columnsOf(index);
            if (!sameColumns(shape, columns)) {
                next = std::move(columns);
                break;
            }
            add(std::move(columns));
        }
        posted.push_back(executor.executeBatch(sql, std::move(batch)));
    }
    QCoro::Task<std::int64_t> awaiting = awaitBatches(std::move(posted));
    co_return co_await std::move(awaiting);
}

// As postBatches, for rows whose layout is known by its present columns: no names per row. A
// row that cannot be made ends the posting; its error wins once the posted batches are done.
QCoro::Task<std::int64_t> postLaidOutBatches(const SqlExecutor& executor, QString table, QStringList columns,
                                             std::size_t count, RowLayout layoutOf, RowValues valuesOf) {
    std::vector<QCoro::Task<ExecResult>> posted;
    std::exception_ptr unmade;
    try {
        std::size_t rowsPerBatch = firstBatchRows;
        for (std::size_t index = 0; index < count; rowsPerBatch = nextBatchRows(rowsPerBatch)) {
            const PresentColumns layout = layoutOf(index);
            QStringList present;
            for (qsizetype column = 0; column < columns.size(); ++column)
                if (layout & (PresentColumns{1} << column)) present << columns[column];
            BatchParams batch;
            batch.reserve(std::min(rowsPerBatch, count - index) * static_cast<std::size_t>(present.size()));
            for (; index < count && batch.rowCount() < rowsPerBatch && (batch.rowCount() == 0 || layoutOf(index) == layout); ++index) {
                valuesOf(index, batch);
                batch.endRow();
            }
            posted.push_back(executor.executeBatch(insertSql(table, present), std::move(batch)));
        }
    } catch (...) {
        unmade = std::current_exception();
    }
    QCoro::Task<std::int64_t> awaiting = awaitBatches(std::move(posted));
    if (!unmade) co_return co_await std::move(awaiting);
    try {
        co_await std::move(awaiting);
    } catch (...) {
    }
    std::rethrow_exception(unmade);
}

}  // namespace

QCoro::Task<std::int64_t> insertColumns(const SqlExecutor& executor, QString table, ColumnValues columns) {
    QString sql = insertSql(table, columns);
    SqlParams params;
    params.reserve(columns.size());
    for (auto& [name, value] : columns) params.push_back(std::move(value));
    QCoro::Task<ExecResult> inserting = executor.execute(std::move(sql), std::move(params));
    const ExecResult result = co_await std::move(inserting);
    co_return result.lastInsertRowId;
}

QCoro::Task<std::int64_t> insertColumnRows(const SqlExecutor& executor, QString table, std::size_t count, RowColumns columnsOf) {
    QCoro::Task<std::int64_t> inserting = inSavepoint(executor, [table, count, columnsOf](const SqlExecutor& inner) {
        return postBatches(inner, table, count, columnsOf);
    });
    co_return co_await std::move(inserting);
}

QCoro::Task<std::int64_t> insertLaidOutRows(const SqlExecutor& executor, QString table, QStringList columns, std::size_t count,
                                            RowLayout layoutOf, RowValues valuesOf) {
    if (columns.size() > maxLaidOutColumns)
        throw InvalidDataError(QStringLiteral("%1 has more columns than a row layout holds").arg(table));
    QCoro::Task<std::int64_t> inserting = inSavepoint(executor, [=](const SqlExecutor& inner) {
        return postLaidOutBatches(inner, table, columns, count, layoutOf, valuesOf);
    });
    co_return co_await std::move(inserting);
}

QCoro::Task<std::int64_t> updateColumns(const SqlExecutor& executor, QString table, ColumnValues columns,
                                        QString where, SqlParams whereParams) {
    QStringList assignments;
    SqlParams params;
    for (auto& [name, value] : columns) {
        params.push_back(std::move(value));
        assignments << QStringLiteral("%1 = ?%2").arg(quoted(name)).arg(params.size());
    }
    // The condition's own ?N count from 1; they follow the assignments' parameters.
    const int offset = static_cast<int>(params.size());
    QString condition;
    qsizetype copied = 0;
    for (const SqlToken& token : tokenizeSql(where)) {
        if (token.kind != SqlToken::Kind::parameter || !token.text.startsWith(u'?')) continue;
        condition += where.mid(copied, token.offset - copied) + QStringLiteral("?%1").arg(token.text.mid(1).toInt() + offset);
        copied = token.offset + token.length;
    }
    condition += where.mid(copied);
    for (auto& value : whereParams) params.push_back(std::move(value));
    QCoro::Task<ExecResult> updating = executor.execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoted(table), assignments.join(QStringLiteral(", ")), condition),
        std::move(params));
    const ExecResult result = co_await std::move(updating);
    co_return result.changes;
}

QCoro::Task<std::int64_t> insertFileSyncInfo(const SqlExecutor& executor, FileSyncInfoCompanion row) {
    FileSyncInfoTable::validateIntegrity(row, true);
    QCoro::Task<std::int64_t> inserting =
        insertColumns(executor, QString::fromLatin1(FileSyncInfoTable::tableName), row.toColumns());
    co_return co_await std::move(inserting);
}

QCoro::Task<> upsertFileSyncInfo(const SqlExecutor& executor, FileSyncInfoCompanion row,
                                 FileSyncInfoCompanion::Expressions onConflict) {
    FileSyncInfoTable::validateIntegrity(row, true);
    const SqlExecutor::TransactionBody body = [row, onConflict](const SqlExecutor& inner) -> QCoro::Task<> {
        const ColumnValues newRow = row.toColumns();
        const QString table = QString::fromLatin1(FileSyncInfoTable::tableName);
        if (row.id.present()) {
            SqlParams params;
            QStringList assignments;
            for (const auto& [column, expression] : onConflict)
                assignments << quoted(column) + QStringLiteral(" = ") + bindExcluded(expression, newRow, params);
            params.push_back(row.id.value());
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE \"id\" = ?%3")
                                    .arg(quoted(table), assignments.join(QStringLiteral(", ")))
                                    .arg(params.size());
            QCoro::Task<ExecResult> updating = inner.execute(sql, params);
            const ExecResult updated = co_await std::move(updating);
            if (updated.changes > 0) co_return;
        }
        QCoro::Task<std::int64_t> inserting = insertColumns(inner, table, newRow);
        co_await std::move(inserting);
    };
    QCoro::Task<> running = executor.transaction(body);
    co_await std::move(running);
}

QString pathPrefixCondition(const QString& column, int parameter) {
    return QStringLiteral("substr(%1, 1, length(?%2)) = ?%2").arg(quoted(column)).arg(parameter);
}

}  // namespace iw::db
