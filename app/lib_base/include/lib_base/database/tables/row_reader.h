#pragma once
// Reads typed fields of one result row, by SQL column name with an optional table prefix
// ("f.path"). Errors are RowReadError naming "<table>.<column>".

#include "lib_base/database/statement_rows.h"
#include "lib_base/database/tables/column_value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace iw::db {

// One reader can walk all rows of a result (moveTo) or of a statement as it steps (it reads the
// statement's current row): it keeps the positions of the columns in the order they are read, so
// a row read like the one before looks up no column by name. The column names are the tables'
// string literals: a read at the same place as before with the same literal is known by its
// address alone, and only another address has its text compared.
class RowReader {
public:
    RowReader(const SqlResult& result, std::size_t row, QString table, QString prefix = {})
        : result_(&result), row_(row), table_(std::move(table)), prefix_(std::move(prefix)) {}
    RowReader(const StatementRows& rows, QString table, QString prefix = {})
        : rows_(&rows), table_(std::move(table)), prefix_(std::move(prefix)) {}

    void moveTo(std::size_t row) {
        row_ = row;
        nextRead_ = 0;
    }
    // For a reader of a statement: the statement stepped to its next row.
    void nextRow() { nextRead_ = 0; }

    std::int64_t integer(const char* column) const;
    std::optional<std::int64_t> optionalInteger(const char* column) const;
    QString text(const char* column) const;
    // A text equal to the likely one answers that one, sharing its characters.
    std::optional<QString> optionalText(const char* column, const std::optional<QString>& likely = std::nullopt) const;
    // The position of the text among the names (letter case counts), -1 for another text.
    std::optional<int> optionalNameAt(const char* column, std::span<const char* const> names) const;
    bool truth(const char* column) const { return integer(column) != 0; }
    QDateTime dateTime(const char* column) const { return dateTimeFromSql(integer(column)); }
    std::optional<QDateTime> optionalDateTime(const char* column) const;

    // The integer column through a converter; the converter's RowReadError is reported for the
    // column.
    template <class Convert>
    auto converted(const char* column, Convert convert) const {
        const std::int64_t stored = integer(column);
        try {
            return convert(stored);
        } catch (const RowReadError& error) {
            fail(column, QString::fromUtf8(error.what()));
        }
    }

    [[noreturn]] void fail(const char* column, const QString& problem) const;

private:
    SqlValue raw(int position) const;
    int positionOf(const char* column) const;

    const SqlResult* result_ = nullptr;
    const StatementRows* rows_ = nullptr;  // when not reading a result
    std::size_t row_ = 0;
    QString table_;
    QString prefix_;
    // The columns of the row's reads so far, in read order, and their positions in the result.
    struct Position {
        const char* literal;  // the name as last read at this place
        std::string name;
        int index;
    };
    mutable std::vector<Position> positions_;
    mutable std::size_t nextRead_ = 0;
};

}  // namespace iw::db
