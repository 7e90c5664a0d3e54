/*
 * Lends out prepared statements by their SQL text and owns them only while they are in the map. A
 * caller takes one, runs it and gives it back through keep, which stamps it with a rising use
 * number; the lowest number is the first to go when the cache is full.
 */
#include "database/statement_cache.h"

#include "database/sql_tokenizer.h"

#include <sqlcipher/sqlite3.h>

namespace iw::db {

bool StatementCache::keepable(const QString& sql) {
    qsizetype start = 0;
    while (start < sql.size() && sql[start].isSpace()) ++start;
    qsizetype end = start;
    while (end < sql.size() && sql[end].isLetter()) ++end;
    // Text that opens with a comment gives an empty keyword here, so it isn't kept.
    const QStringView keyword = QStringView(sql).sliced(start, end - start);
    if (isDataKeyword(keyword)) return true;
    static constexpr QLatin1StringView transactionKeywords[] = {QLatin1StringView("BEGIN"), QLatin1StringView("COMMIT"),
                                                                QLatin1StringView("END")};
    for (const QLatin1StringView candidate : transactionKeywords)
        if (keyword.compare(candidate, Qt::CaseInsensitive) == 0) return true;
    return false;
}

StatementCache::~StatementCache() {
    for (const Entry& entry : entries_) sqlite3_finalize(entry.prepared.statement);
}

std::optional<PreparedStatement> StatementCache::take(const QString& sql) {
    const auto found = entries_.find(sql);
    if (found == entries_.end()) return std::nullopt;
    PreparedStatement prepared = std::move(found->prepared);
    // Erasing the entry passes ownership to the caller, so neither eviction nor the destructor can
    // finalize a statement in use.
    entries_.erase(found);
    return prepared;
}

void StatementCache::keep(const QString& sql, PreparedStatement prepared) {
    if (entries_.contains(sql)) {
        sqlite3_finalize(prepared.statement);
        return;
    }
    if (static_cast<std::size_t>(entries_.size()) >= capacity_) dropLeastRecentlyUsed();
    entries_.insert(sql, Entry{std::move(prepared), ++uses_});
}

void StatementCache::dropLeastRecentlyUsed() {
    auto oldest = entries_.begin();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry)
        if (entry->lastUse < oldest->lastUse) oldest = entry;
    // Only an empty map gets here, as happens with a capacity of zero.
    if (oldest == entries_.end()) return;
    sqlite3_finalize(oldest->prepared.statement);
    entries_.erase(oldest);
}

}  // namespace iw::db
