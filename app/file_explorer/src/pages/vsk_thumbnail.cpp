/*
 * Reads the stored thumbnail out of a .vsk file, which is opened as an SQLite database with a
 * config table. Every step that fails ends in nullopt, and the owning handles release the
 * statements and the connection on each of those paths.
 */
#include "file_explorer/vsk_view_page.h"


#include <QUrl>

#include <sqlcipher/sqlite3.h>

#include <memory>

namespace iw::file_explorer {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

}  // namespace

std::optional<QByteArray> readVskThumbnail(const QString& path) {
    // immutable: no locks, no journal replayed, nothing written; a synced file may be anything.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?mode=ro&immutable=1";
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite can hand back a connection even when opening fails, so it is owned before the result
    // is checked. Declared ahead of the statements, it is also closed after them.
    Database db(raw);
    if (opened != SQLITE_OK) return std::nullopt;

    const Statement isTable = prepare(db.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'config'");
    if (!isTable || sqlite3_step(isTable.get()) != SQLITE_ROW) return std::nullopt;

    const Statement query = prepare(db.get(), "SELECT CAST(value AS BLOB) as value FROM config where name = ? ");
    if (!query || sqlite3_bind_text(query.get(), 1, "thumbnail", -1, SQLITE_STATIC) != SQLITE_OK) return std::nullopt;
    if (sqlite3_step(query.get()) != SQLITE_ROW) return std::nullopt;
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query.get(), 0));
    // The blob belongs to the statement, so the bytes are copied before query is finalized.
    return QByteArray(bytes, sqlite3_column_bytes(query.get(), 0));
}

}  // namespace iw::file_explorer
