#pragma once
// Writes of typed change sets through the statement layer: every value is a bound parameter,
// column names come from the table descriptions only.

#include "lib_base/database/database.h"
#include "lib_base/database/tables/column_value.h"
#include "lib_base/database/tables/file_sync_info.h"

#include <qcoro/qcorotask.h>

namespace iw::db {

// INSERT of the given columns (DEFAULT VALUES when none); completes with the new rowid.
QCoro::Task<std::int64_t> insertColumns(const SqlExecutor& executor, QString table, ColumnValues columns);
// UPDATE of the given columns where the condition holds (its parameters follow the columns');
// completes with the number of rows changed.
QCoro::Task<std::int64_t> updateColumns(const SqlExecutor& executor, QString table, ColumnValues columns,
                                        QString where, SqlParams whereParams);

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
