#pragma once
// Reads typed fields of one result row, by SQL column name with an optional table prefix
// ("f.path"). Errors are RowReadError naming "<table>.<column>".

#include "lib_base/database/tables/column_value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace iw::db {

class RowReader {
public:
    RowReader(const SqlResult& result, std::size_t row, QString table, QString prefix = {})
        : result_(result), row_(row), table_(std::move(table)), prefix_(std::move(prefix)) {}

    std::int64_t integer(const char* column) const;
    std::optional<std::int64_t> optionalInteger(const char* column) const;
    QString text(const char* column) const;
    std::optional<QString> optionalText(const char* column) const;
    bool truth(const char* column) const { return integer(column) != 0; }
    QDateTime dateTime(const char* column) const { return dateTimeFromSql(integer(column)); }
    std::optional<QDateTime> optionalDateTime(const char* column) const;

    [[noreturn]] void fail(const char* column, const QString& problem) const;

private:
    const SqlValue& raw(const char* column) const;

    const SqlResult& result_;
    std::size_t row_;
    QString table_;
    QString prefix_;
};

}  // namespace iw::db
