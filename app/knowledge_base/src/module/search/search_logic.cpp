/*
 * Runs a search in the repository and publishes the found entries through results, which holds no
 * value until a first search has delivered, and an empty list when nothing was found or the key is
 * empty.
 */
#include "knowledge_base/module/search/search_logic.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include <QPointer>

namespace iw::knowledge_base {

SearchLogic::SearchLogic(DatabaseRepo& repo) : repo_(repo) {}

QCoro::Task<> SearchLogic::performSearch(QString key) {
    if (results.value()) results.setValue(std::vector<db::KnowledgeData>{});
    if (key.isEmpty()) {
        results.setValue(std::vector<db::KnowledgeData>{});
        co_return;
    }
    // The object may be destroyed while the query is awaited; the pointer then turns null and
    // results is left untouched.
    QPointer<SearchLogic> self(this);
    try {
        QCoro::Task<KnowledgeList> reading = repo_.searchKnowledgeList(key).get();
        const KnowledgeList found = co_await std::move(reading);
        if (!self) co_return;
        std::vector<db::KnowledgeData> entries;
        entries.reserve(found.size());
        for (const KnowledgeWithTags& row : found) entries.push_back(row.knowledge);
        results.setValue(std::move(entries));
    } catch (const std::exception& error) {
        logd(QStringLiteral("search failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace iw::knowledge_base
