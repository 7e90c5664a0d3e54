#include "lib_base/database/table_writes.h"

#include "database/sql_tokenizer.h"

#include <QStringList>

#include <map>

namespace iw::db {
namespace {

QString quoted(const QString& identifier) { return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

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

}  // namespace

QCoro::Task<std::int64_t> insertColumns(const SqlExecutor& executor, QString table, ColumnValues columns) {
    QString sql = QStringLiteral("INSERT INTO ") + quoted(table);
    SqlParams params;
    if (columns.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names;
        QStringList placeholders;
        for (auto& [name, value] : columns) {
            names << quoted(name);
            params.push_back(std::move(value));
            placeholders << QStringLiteral("?%1").arg(params.size());
        }
        sql += QStringLiteral(" (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    }
    QCoro::Task<ExecResult> inserting = executor.execute(std::move(sql), std::move(params));
    const ExecResult result = co_await std::move(inserting);
    co_return result.lastInsertRowId;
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
