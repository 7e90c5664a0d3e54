#pragma once
// StatementRows: the rows of a select read in place while its statement steps on the database's
// worker. A value is made from the statement when it is asked for and no row is kept, so a read
// of a whole table turns rows into the caller's records without holding the table twice. Valid
// only inside the reading function it is handed to (NativeConnection::runStreamed,
// SqlExecutor::selectStreamed); used by that one thread.

#include "lib_base/database/sql_value.h"

#include <QStringList>
#include <QUtf8StringView>

#include <optional>

struct sqlite3_stmt;

namespace iw::db {

class NativeConnection;

class StatementRows {
public:
    StatementRows(const StatementRows&) = delete;
    StatementRows& operator=(const StatementRows&) = delete;

    // The result's column names, as a SqlResult holds them.
    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const { return static_cast<int>(columns_.indexOf(name)); }
    // Moves to the next row (the first on the first call); false after the last. Throws SqlError
    // when a step fails.
    bool next();
    // The value of a column of the current row, as SqlResult holds it.
    SqlValue value(int column) const;
    // The column read straight as the type asked for, without a SqlValue between: true with
    // the value (none for NULL) when the column holds that type or NULL, false with nothing
    // read when it holds another. A text is the statement's UTF-8, valid until the next step.
    bool readInteger(int column, std::optional<std::int64_t>& integer) const;
    bool readUtf8(int column, std::optional<QUtf8StringView>& text) const;

private:
    friend class NativeConnection;
    // After the statement's first step, whose code is firstCode.
    StatementRows(NativeConnection& connection, sqlite3_stmt* statement, const QString& sql, int firstCode);

    NativeConnection& connection_;
    sqlite3_stmt* statement_;
    const QString& sql_;
    QStringList columns_;
    int code_;
    bool started_ = false;
};

}  // namespace iw::db
