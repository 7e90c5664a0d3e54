/*
 * Finds stored entries by unique identifier through a map in memory from identifier to row ids.
 * read() loads the pairs once; each find() then fetches the rows of those ids anew, so a changed
 * state or time is seen, while a row created later is found only after add() was called for it.
 */
#include "knowledge_base/core/utils/knowledge_identifier_index.h"

#include <algorithm>

namespace iw::knowledge_base {

QCoro::Task<KnowledgeIdentifierIndex> KnowledgeIdentifierIndex::read(const DatabaseRepo& repo) {
    QCoro::Task<std::vector<std::pair<std::int64_t, QString>>> reading = repo.knowledgeDao().uniqueIdentifiers();
    const std::vector<std::pair<std::int64_t, QString>> identifiers = co_await std::move(reading);
    KnowledgeIdentifierIndex index;
    for (const auto& [id, identifier] : identifiers) index.add(identifier, id);
    co_return index;
}

QCoro::Task<std::optional<db::KnowledgeData>> KnowledgeIdentifierIndex::find(const DatabaseRepo& repo, QString identifier,
                                                                              DeletedRows deleted) const {
    const auto found = ids_.constFind(identifier);
    if (found == ids_.constEnd()) co_return std::nullopt;
    QCoro::Task<std::vector<db::KnowledgeData>> reading = repo.knowledgeDao().selectByIds(*found);
    std::vector<db::KnowledgeData> rows = co_await std::move(reading);
    // Dropped after the read, since the index holds ids and knows nothing of a row's state.
    if (deleted == DeletedRows::Skipped)
        std::erase_if(rows, [](const db::KnowledgeData& row) { return row.state == db::KnowledgeRecordState::deleted; });
    // The store's order: last modified first, then the higher id.
    const auto newest = std::max_element(rows.begin(), rows.end(), [](const db::KnowledgeData& a, const db::KnowledgeData& b) {
        // The id decides only between equal times: of two rows modified at the same moment, id 9
        // wins over id 7.
        return std::pair(a.lastModifiedTime, a.id) < std::pair(b.lastModifiedTime, b.id);
    });
    // Covers ids whose rows are gone from the store as well as rows all dropped above.
    if (newest == rows.end()) co_return std::nullopt;
    co_return *newest;
}

}  // namespace iw::knowledge_base
