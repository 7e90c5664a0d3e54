#pragma once
// StatementCache: a connection's prepared statements, kept by SQL text so that a statement run
// again skips SQLite's parser and planner. Each keeps the tables SQLite's authorizer reported
// while preparing it, since a kept statement is not authorized again unless SQLite re-prepares
// it (after a schema change). Bounded: past its size the statement used longest ago goes.
// Only data statements and the begin and end of a transaction are kept: SQLite computes some
// others' results (PRAGMA table_info) when preparing them, and each savepoint has a name of its
// own, so its statements would only push the others out.

#include <QHash>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

struct sqlite3_stmt;

namespace iw::db {

struct PreparedStatement {
    sqlite3_stmt* statement = nullptr;
    QSet<QString> reads;
    QSet<QString> writes;
    std::optional<int> guardedSchemaVersion;  // the schema version its double-quoted tokens passed under
};

class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    static bool keepable(const QString& sql);

    // Hands the kept statement for the text over to the caller (it is no longer kept); none when
    // none is kept, so a statement run inside another of the same text gets one of its own.
    std::optional<PreparedStatement> take(const QString& sql);
    // Keeps a statement reset with its bindings cleared; finalizes it instead when one is kept for
    // the text already.
    void keep(const QString& sql, PreparedStatement prepared);

private:
    struct Entry {
        PreparedStatement prepared;
        std::uint64_t lastUse = 0;
    };
    void dropLeastRecentlyUsed();

    QHash<QString, Entry> entries_;
    std::size_t capacity_;
    std::uint64_t uses_ = 0;
};

}  // namespace iw::db
