#pragma once
// The baseline of the database benches: every row through one prepared insert in one
// transaction, straight on SQLite's C API, binding the values as the database layer holds them.
// Include with SQLITE_HAS_CODEC defined and link SQLCipher and the database layer.

#include "lib_base/database/tables/column_value.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QStringList>

#include <string>
#include <vector>

namespace iw::bench {

// "INSERT INTO <table> (<the shape's columns>) VALUES (?, …)".
inline QByteArray rawInsertSql(const QString& table, const db::ColumnValues& shape) {
    QStringList names;
    QStringList placeholders;
    for (const auto& column : shape) {
        names << column.first;
        placeholders << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")))
        .toUtf8();
}

// Inserts every row; the first failing step's message, or an empty text.
inline std::string insertRawInOneTransaction(sqlite3* db, const QByteArray& sql, const std::vector<db::ColumnValues>& rows) {
    std::string failure;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr);
    for (const db::ColumnValues& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            const db::SqlValue& value = row[i].second;
            if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                sqlite3_bind_int64(statement, index, *integer);
            } else if (const auto* text = std::get_if<QString>(&value)) {
                const QByteArray utf8 = text->toUtf8();
                sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement, index);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE && failure.empty()) failure = sqlite3_errmsg(db);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return failure;
}

}  // namespace iw::bench
