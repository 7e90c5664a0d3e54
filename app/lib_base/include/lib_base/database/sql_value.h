#pragma once
// Values, rows and results of SQL statements. Everything here is a plain copy, so results move
// between the database worker and the UI thread without sharing anything.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace iw::db {

// NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;
using SqlParams = std::vector<SqlValue>;

inline bool isNull(const SqlValue& value) { return std::holds_alternative<std::monostate>(value); }
// The SQL literal form of a value, for logs and text forms ("NULL", 12, 'a''b').
QString sqlLiteral(const SqlValue& value);

template <class T>
SqlValue toSql(const std::optional<T>& value) {
    if (!value) return std::monostate{};
    return SqlValue(*value);
}

// One row of a result: the values in the order of the result's columns.
struct SqlRow {
    std::vector<SqlValue> values;
};

struct SqlResult {
    QStringList columns;
    std::vector<SqlRow> rows;

    // Index of a column by name, -1 when the result has none of that name.
    int columnIndex(const QString& name) const { return static_cast<int>(columns.indexOf(name)); }
    // The value of a named column in a row; throws SqlError when the result has no such column.
    const SqlValue& value(std::size_t row, const QString& column) const;
};

// The parameter rows of a batch, made ready to bind where they are made: the rows' values lie end
// to end and texts are already in UTF-8, so the thread that runs the statement binds them as
// they are, without converting or copying.
class BatchParams {
public:
    struct Utf8Text {
        QByteArray bytes;
    };
    using Bound = std::variant<std::monostate, std::int64_t, double, Utf8Text, QByteArray>;

    BatchParams() = default;
    explicit BatchParams(const std::vector<SqlParams>& rows);

    void reserve(std::size_t values) { values_.reserve(values); }
    // The next value of the row being made; endRow closes the row.
    void add(SqlValue value);
    void endRow() { ends_.push_back(values_.size()); }
    std::size_t rowCount() const { return ends_.size(); }
    std::span<const Bound> row(std::size_t index) const;

private:
    std::vector<Bound> values_;
    std::vector<std::size_t> ends_;
};

// What a data-changing statement reports.
struct ExecResult {
    std::int64_t changes = 0;
    std::int64_t lastInsertRowId = 0;
};

}  // namespace iw::db
