#pragma once
// Writes of typed change sets through the statement layer: every value is a bound parameter,
// column names come from the table descriptions only.

#include "lib_base/database/database.h"
#include "lib_base/database/tables/column_value.h"
#include "lib_base/database/tables/file_sync_info.h"
#include "lib_base/database/tables/record_columns.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::db {

// INSERT of the given columns (DEFAULT VALUES when none); completes with the new rowid.
QCoro::Task<std::int64_t> insertColumns(const SqlExecutor& executor, QString table, ColumnValues columns);
// INSERTs of many rows in a transaction (a savepoint inside another one): consecutive rows with
// the same columns go to the worker in batches of one prepared statement. Completes with the
// number of rows inserted; a failing row fails the insert and writes none of its rows.
// columnsOf(i) gives row i's columns; it is called while the worker writes earlier rows.
using RowColumns = std::function<ColumnValues(std::size_t row)>;
QCoro::Task<std::int64_t> insertColumnRows(const SqlExecutor& executor, QString table, std::size_t count, RowColumns columnsOf);
// The same for rows of a prepared column layout: layoutOf(i) gives the columns row i holds (bit
// n for columns[n]), valuesOf(i, batch) adds its values in column order; no names are made per
// row. Both are called while the worker writes earlier rows; when either throws, nothing more is
// posted and the insert fails with that error once the posted batches are done.
using PresentColumns = std::uint64_t;
constexpr qsizetype maxLaidOutColumns = 64;
using RowLayout = std::function<PresentColumns(std::size_t row)>;
using RowValues = std::function<void(std::size_t row, BatchParams& batch)>;
QCoro::Task<std::int64_t> insertLaidOutRows(const SqlExecutor& executor, QString table, QStringList columns, std::size_t count,
                                            RowLayout layoutOf, RowValues valuesOf);
// UPDATE of the given columns where the condition holds (its parameters follow the columns');
// completes with the number of rows changed.
QCoro::Task<std::int64_t> updateColumns(const SqlExecutor& executor, QString table, ColumnValues columns,
                                        QString where, SqlParams whereParams);

// The change set's integrity check, then the insert of its present columns into the table.
// Completes with the new rowid.
template <class Table, class Change>
QCoro::Task<std::int64_t> insertRow(const SqlExecutor& executor, Change row) {
    Table::validateIntegrity(row, true);
    QCoro::Task<std::int64_t> inserting = insertColumns(executor, QString::fromLatin1(Table::tableName), row.toColumns());
    co_return co_await std::move(inserting);
}
// The change sets of rowAt(0 … count-1) (a const reference, valid until the next call) as
// batches through the table's column layout; rowAt is called while the worker writes earlier
// rows, for each row in order (the same row may be asked for again before the next).
template <class Table, class RowAt>
QCoro::Task<std::int64_t> insertLaidOutChanges(const SqlExecutor& executor, std::size_t count, RowAt rowAt) {
    QCoro::Task<std::int64_t> inserting = insertLaidOutRows(
        executor, QString::fromLatin1(Table::tableName), Table::columns(), count,
        [rowAt](std::size_t row) { return record::presentColumns<Table>(rowAt(row)); },
        [rowAt](std::size_t row, BatchParams& batch) { record::addPresentValues<Table>(rowAt(row), batch); });
    co_return co_await std::move(inserting);
}
// The integrity check of every change set, then their inserts as batches: through the table's
// column layout for change sets of plain columns (record::hasPlainColumns), through toColumns
// (insertColumnRows) for the others.
template <class Table, class Change>
QCoro::Task<std::int64_t> insertRows(const SqlExecutor& executor, std::vector<Change> rows) {
    for (const Change& row : rows) Table::validateIntegrity(row, true);
    const auto shared = std::make_shared<const std::vector<Change>>(std::move(rows));
    if constexpr (record::hasPlainColumns<Change>) {
        QCoro::Task<std::int64_t> inserting = insertLaidOutChanges<Table>(
            executor, shared->size(), [shared](std::size_t row) -> const Change& { return (*shared)[row]; });
        co_return co_await std::move(inserting);
    } else {
        QCoro::Task<std::int64_t> inserting = insertColumnRows(executor, QString::fromLatin1(Table::tableName), shared->size(),
                                                               [shared](std::size_t row) { return (*shared)[row].toColumns(); });
        co_return co_await std::move(inserting);
    }
}
// Change sets of plain columns made one by one while the worker writes the ones before
// (makeRow(i) for i in 0 … count-1, in order): each is checked as it is made; a failing check
// or make fails the insert and writes none of its rows.
template <class Table, class Change>
QCoro::Task<std::int64_t> insertMadeRows(const SqlExecutor& executor, std::size_t count,
                                         std::function<Change(std::size_t row)> makeRow) {
    static_assert(record::hasPlainColumns<Change>);
    struct Made {
        std::optional<std::size_t> index;
        Change row;
    };
    const auto made = std::make_shared<Made>();
    const auto rowAt = [made, makeRow = std::move(makeRow)](std::size_t row) -> const Change& {
        if (made->index != row) {
            made->index.reset();
            made->row = makeRow(row);
            Table::validateIntegrity(made->row, true);
            made->index = row;
        }
        return made->row;
    };
    QCoro::Task<std::int64_t> inserting = insertLaidOutChanges<Table>(executor, count, rowAt);
    co_return co_await std::move(inserting);
}
// The change set's integrity check, then the update of its present columns where the condition
// holds. Completes with the number of rows changed.
template <class Table, class Change>
QCoro::Task<std::int64_t> updateRows(const SqlExecutor& executor, Change change, QString where, SqlParams whereParams) {
    Table::validateIntegrity(change, false);
    QCoro::Task<std::int64_t> updating = updateColumns(executor, QString::fromLatin1(Table::tableName), change.toColumns(),
                                                       std::move(where), std::move(whereParams));
    co_return co_await std::move(updating);
}

// The change set's integrity check, then its insert. Completes with the new id.
QCoro::Task<std::int64_t> insertFileSyncInfo(const SqlExecutor& executor, FileSyncInfoCompanion row);

// The upsert on id of file_sync_info, in one transaction: an UPDATE with the expressions (each
// "excluded.<column>" bound to the new row's value, or the column's default when the row leaves
// it absent) of the stored row with the row's id; when no row has that id, or the row has no
// id, an INSERT of the row. Same rows and constraint errors as SQLite's UPSERT.
QCoro::Task<> upsertFileSyncInfo(const SqlExecutor& executor, FileSyncInfoCompanion row,
                                 FileSyncInfoCompanion::Expressions onConflict);

// The condition "column lies below the folder": substr(column, 1, length(?N)) = ?N, with ?N
// bound to the folder's path followed by the separator. Unlike LIKE it gives "%" and "_" no
// meaning and compares exactly (the path rule of Linux).
QString pathPrefixCondition(const QString& column, int parameter);

}  // namespace iw::db
