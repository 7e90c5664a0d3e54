#pragma once
// NativeConnection: one SQLite (SQLCipher) connection, used by one thread at a time. It blocks,
// so the application uses it only on a database worker (see Database); fixtures and tools may
// use it directly.
//
// Every connection, keyed or not, gets on opening: a busy time-out of 5000 ms, the functions
// LOWER (full Unicode lower case) and REGEXP, and the double-quote guard: a data statement
// (SELECT, INSERT, UPDATE, DELETE, WITH, REPLACE, VALUES) whose double-quoted token names no
// table, column or alias of the statement fails before it is prepared, because SQLite would
// otherwise read it as a string.
//
// Data statements and a transaction's begin and end stay prepared for their SQL text (up to
// statementsKept of them), reset with their bindings cleared after each run and finalized when
// the connection closes; SQLite prepares one again by itself when the schema changed since. The
// double-quote guard checks a kept statement again only after a schema change.

#include "lib_base/database/sql_value.h"
#include "lib_base/database/statement_rows.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace iw::db {

class StatementCache;

// A statement's rows and counts, with the tables it reads and writes (SQL names, lower case)
// as SQLite's authorizer reported them while preparing it.
struct StatementOutcome {
    SqlResult result;
    ExecResult exec;
    QSet<QString> reads;
    QSet<QString> writes;
};

class NativeConnection {
public:
    enum class OpenMode { createIfMissing, existingOnly };

    // Opens the file. Throws SqlError when SQLite cannot open it.
    static std::unique_ptr<NativeConnection> open(const QString& path, OpenMode mode = OpenMode::createIfMissing);
    ~NativeConnection();
    NativeConnection(const NativeConnection&) = delete;
    NativeConnection& operator=(const NativeConnection&) = delete;

    // Keys the connection (sqlite3_key); must come before the first statement. The passphrase
    // never appears in SQL text.
    void key(const QByteArray& passphrase);

    // Runs one statement with its parameters bound (?1 is params[0]). Throws SqlError.
    StatementOutcome run(const QString& sql, const SqlParams& params = {});
    SqlResult query(const QString& sql, const SqlParams& params = {}) { return run(sql, params).result; }
    ExecResult execute(const QString& sql, const SqlParams& params = {}) { return run(sql, params).exec; }
    // Runs one statement as run does, handing its rows to read as they step instead of
    // collecting them: the outcome's result stays empty. A read that stops early leaves the
    // rest unread. Exceptions of read leave as they are.
    using RowsReader = std::function<void(StatementRows& rows)>;
    StatementOutcome runStreamed(const QString& sql, const SqlParams& params, const RowsReader& read);
    // Runs one statement once per parameter row, prepared once; the changes add up, the last
    // insert rowid is the last row's. Stops at the first failing row (the earlier rows stay).
    StatementOutcome runBatch(const QString& sql, const BatchParams& rows);

    // Test seam: runs on the worker before each statement of every connection is prepared (a
    // batch counts once); an exception thrown here fails that statement. Empty: none.
    using StatementProbe = std::function<void(const QString& sql)>;
    static void setStatementProbeForTests(StatementProbe probe);

    static constexpr std::size_t statementsKept = 100;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }

private:
    friend class StatementRows;
    NativeConnection(sqlite3* db, QString path);
    struct Collecting;
    void prepareSingle(const QString& sql, sqlite3_stmt** statement);
    void bindAll(sqlite3_stmt* statement, const SqlParams& params, const QString& sql);
    void bindRow(sqlite3_stmt* statement, std::span<const BatchParams::Bound> row, const QString& sql);
    void checkParameterCount(sqlite3_stmt* statement, std::size_t given, const QString& sql);
    void checkDoubleQuotes(const QString& sql, std::optional<int>& passedSchemaVersion);
    int currentSchemaVersion();
    void refreshKnownNames(int schemaVersion);
    void addNamedTables(const QString& sql, QSet<QString>& tables);
    [[noreturn]] void fail(int code, const QString& context = {}) const;
    static int authorize(void* self, int action, const char* a, const char* b, const char* database, const char* trigger);

    sqlite3* db_;
    QString path_;
    Collecting* collecting_ = nullptr;
    std::unique_ptr<StatementCache> statements_;
    int knownSchemaVersion_ = -1;
    QSet<QString> knownNames_;   // tables, views and their columns, lower case
    QSet<QString> knownTables_;
};

}  // namespace iw::db
