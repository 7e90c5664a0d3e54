/*
 * Keeps the stored bases and their counts in observables fed by a repository watch, and moves
 * entries between bases. Each delivery replaces the list first and updates the two totals after a
 * second query.
 */
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"

#include "knowledge_base/data/repositories/database_repo.h"

#include "lib_base/console.h"
#include "lib_base/guarded_context.h"

#include <QPointer>

namespace iw::knowledge_base {

KnowledgeBaseListLogic::KnowledgeBaseListLogic(DatabaseRepo& repo) : repo_(repo) {}

void KnowledgeBaseListLogic::fetchKnowledge() {
    if (subscription_) return;
    subscription_ = repo_.getKnowledgeBasesWithCounts().watch(
        [this](const std::vector<KnowledgeBaseWithCount>& delivered) { startDetached(takeBases(delivered)); });
}

void KnowledgeBaseListLogic::refreshData() {
    bases.clear();
    // fetchKnowledge returns early while a subscription exists, so the old one must go first.
    subscription_.reset();
    fetchKnowledge();
}

QCoro::Task<> KnowledgeBaseListLogic::takeBases(std::vector<KnowledgeBaseWithCount> delivered) {
    QPointer<KnowledgeBaseListLogic> self(this);
    bases.assign(delivered);
    QCoro::Task<std::int64_t> counting = repo_.countDefaultKnowledgeListByBaseUniqueAttribute();
    const std::int64_t count = co_await std::move(counting);
    if (!self) co_return;
    printToStdout(QStringLiteral("_getDefault %1").arg(count));
    defaultCount.setValue(count);
    std::int64_t all = count;
    // Adds the stored bases to the default count: 2 by default plus bases of 3 and 5 give 10.
    for (const KnowledgeBaseWithCount& base : bases.items()) all += base.count;
    allCount.setValue(all);
}

QCoro::Task<> KnowledgeBaseListLogic::moveSelect(std::vector<std::int64_t> ids, QString targetUniqueAttribute) {
    // Moves one entry at a time; when one throws, the earlier ones stay moved and the rest are not
    // tried.
    for (const std::int64_t id : ids) {
        QCoro::Task<std::int64_t> moving = repo_.moveKnowledge(id, targetUniqueAttribute);
        co_await std::move(moving);
    }
}

}  // namespace iw::knowledge_base
