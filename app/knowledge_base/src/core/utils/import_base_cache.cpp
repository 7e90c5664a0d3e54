/*
 * Remembers which base each category resolves to and which bases are live, so that further entries
 * of one category need no new store reads. target() fills both maps; liveOrDefault() answers from
 * the live map and asks the repo only about attributes it does not know yet. Nothing here notices
 * a base deleted meanwhile, so the answers must not be used past the transaction without a
 * clear().
 */
#include "knowledge_base/core/utils/import_base_cache.h"

#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "core/copy_of.h"

namespace iw::knowledge_base {

QCoro::Task<std::optional<QString>> ImportBaseCache::target(DatabaseRepo& repo, std::optional<QString> categoryId,
                                                            std::optional<QString> categoryName,
                                                            std::optional<QString> defaultUniqueAttribute) {
    // Has to be built first, since the three values are moved away below.
    TargetKey key(categoryId, categoryName, defaultUniqueAttribute);
    if (const auto found = targets_.find(key); found != targets_.end()) co_return copyOf(found->second);
    QCoro::Task<KnowledgeImportExportUtils::TargetBase> resolving = KnowledgeImportExportUtils::_resolveTargetKnowledgeBase(
        repo, std::move(categoryId), std::move(categoryName), std::move(defaultUniqueAttribute));
    const KnowledgeImportExportUtils::TargetBase target = co_await std::move(resolving);
    // A base found live, brought back or made here stays live until the transaction ends.
    if (target.live && target.uniqueAttribute) live_.insert(*target.uniqueAttribute, true);
    // An absent result is kept too, so a category that resolves to none is not tried again.
    targets_[std::move(key)] = target.uniqueAttribute;
    co_return target.uniqueAttribute;
}

QCoro::Task<QString> ImportBaseCache::liveOrDefault(DatabaseRepo& repo, QString attribute) {
    auto found = live_.constFind(attribute);
    if (found == live_.constEnd()) {
        QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo.getByUniqueAttribute(attribute);
        const bool live = (co_await std::move(finding)).has_value();
        found = live_.insert(attribute, live);
    }
    // A base that the repo does not find gives an empty attribute.
    co_return *found ? attribute : QString();
}

void ImportBaseCache::clear() {
    targets_.clear();
    live_.clear();
}

}  // namespace iw::knowledge_base
