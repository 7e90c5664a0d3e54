#pragma once
// LocalRepository: the local side of the knowledge sync, over one SyncDao made at construction
// (so over the app database registered then: a repository made before an account switch keeps
// the old database). UI thread only.

#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/sync/core/sync_dao.h"

namespace iw::knowledge_base {

class LocalRepository {
public:
    LocalRepository() = default;
    // A repository over the same database whose lookups by server id and identifier use an
    // index read once for the run (SyncDao::withRowIndex).
    std::shared_ptr<LocalRepository> withRowIndex() const { return std::make_shared<LocalRepository>(dao_.withRowIndex()); }
    explicit LocalRepository(SyncDao dao) : dao_(std::move(dao)) {}

    QCoro::Task<std::vector<db::KnowledgeData>> getAllSummaries() const { return dao_.getAllKnowledge(); }
    QCoro::Task<std::optional<db::KnowledgeData>> getSummaryById(std::int64_t id) const { return dao_.getSummaryById(id); }
    QCoro::Task<std::optional<db::KnowledgeData>> getSummaryByServerId(std::int64_t serviceId) const {
        return dao_.getKnowledgeByServerId(serviceId);
    }
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeByUniqueIdentifier(QString identifier) const {
        return dao_.getKnowledgeByUniqueIdentifier(std::move(identifier));
    }
    QCoro::Task<std::vector<db::KnowledgeData>> getSummariesByGroupUniqueAttribute(QString uniqueAttribute) const {
        return dao_.getSummariesByGroupUniqueAttribute(std::move(uniqueAttribute));
    }
    QCoro::Task<std::vector<db::KnowledgeBaseData>> getAllSummaryGroup() const { return dao_.getAllKnowledgeBase(); }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getSummaryGroupById(std::int64_t id) const { return dao_.getSummaryGroupById(id); }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getSummaryGroupByServerId(std::int64_t serviceId) const {
        return dao_.getSummaryGroupByServerId(serviceId);
    }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getSummaryGroupByUniqueIdentifier(QString uniqueAttribute) const {
        return dao_.getSummaryGroupByUniqueIdentifier(std::move(uniqueAttribute));
    }

    QCoro::Task<std::int64_t> updateKnowledgeState(std::int64_t id, SummaryStateChanges changes, std::optional<RowGuard> guard = {}) const {
        return dao_.updateSummary(id, std::move(changes), std::move(guard));
    }
    QCoro::Task<std::int64_t> clearSyncLocks() const { return dao_.clearSyncLocks(); }
    QCoro::Task<std::int64_t> deleteKnowledge(std::int64_t id) const { return dao_.deleteKnowledge(id); }
    // For an unknown server id a new row (its id); an unlocked row is updated (the rows changed);
    // a row locked for editing is left alone (0), and so is one a guard no longer holds for.
    QCoro::Task<std::int64_t> createOrUpdateSummary(SummaryEntity entry, std::optional<RowGuard> guard = {}) const;
    QCoro::Task<std::int64_t> createSummary(SummaryEntity entry) const { return dao_.createSummary(std::move(entry)); }
    QCoro::Task<std::int64_t> updateSummary(SummaryEntity entry) const { return dao_.updateSummaryByServiceId(std::move(entry)); }
    QCoro::Task<> createOrUpdateSummaryGroup(QueryAllSummaryGroupsResponseSummaryDOList base) const {
        return dao_.createOrUpdateSummaryGroup(std::move(base));
    }
    QCoro::Task<std::int64_t> updateKnowledgeBaseState(std::int64_t id, db::Value<std::optional<std::int64_t>> serviceId = {},
                                                       db::Value<std::optional<QString>> lastSyncDataMD5 = {}) const {
        return dao_.updateSummaryGroupById(id, std::move(serviceId), std::move(lastSyncDataMD5));
    }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> updateSummaryGroupToAdd(db::KnowledgeBaseData base) const {
        return dao_.updateSummaryGroup(std::move(base));
    }
    QCoro::Task<std::int64_t> deleteKnowledgeBase(std::int64_t id) const { return dao_.deleteKnowledgeBase(id); }

private:
    SyncDao dao_;
};

}  // namespace iw::knowledge_base
