#pragma once
// SingleKnowledgeBaseProcessor: the processor of knowledge bases, local rows against the cloud's
// base records: the base rules in compareData (a deleted base whose record is unchanged first
// syncs its entries, each through an entry processor the factory makes) and the seven operations.
// Two bases claiming one unique attribute keep one of them (an empty attribute never conflicts):
// the later one, a soft-deleted one giving way; a server base and a local one of equal times with
// server ids on both sides keep the lower id, so that every device keeps the same copy. Deleting
// a base never deletes its entries. UI thread only.

#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/core/net_repository.h"
#include "knowledge_base/sync/entity/entity_sync_processor.h"

#include <functional>
#include <memory>

namespace iw::knowledge_base {

using KnowledgeEntryProcessor = EntitySyncProcessor<db::KnowledgeData, SummaryEntity>;

class SingleKnowledgeBaseProcessor : public EntitySyncProcessor<db::KnowledgeBaseData, QueryAllSummaryGroupsResponseSummaryDOList> {
public:
    using EntryProcessorFactory = std::function<std::shared_ptr<KnowledgeEntryProcessor>()>;
    SingleKnowledgeBaseProcessor(std::shared_ptr<LocalRepository> localRepository, std::shared_ptr<NetRepository> netRepository,
                                 EntryProcessorFactory entryProcessor);

    QCoro::Task<CompareResult> compareData(std::optional<db::KnowledgeBaseData> local,
                                           std::optional<QueryAllSummaryGroupsResponseSummaryDOList> server) override;
    QCoro::Task<> noChange(std::optional<db::KnowledgeBaseData> local, std::optional<QueryAllSummaryGroupsResponseSummaryDOList> server) override;
    QCoro::Task<> cloudDelete(db::KnowledgeBaseData local) override;
    QCoro::Task<> cloudUpdate(db::KnowledgeBaseData local) override;
    QCoro::Task<> cloudAdd(db::KnowledgeBaseData local) override;
    QCoro::Task<> localAdd(QueryAllSummaryGroupsResponseSummaryDOList server) override;
    QCoro::Task<> localUpdate(QueryAllSummaryGroupsResponseSummaryDOList server) override;
    QCoro::Task<> localDelete(db::KnowledgeBaseData local) override;

    static bool _isDifferentKnowledgeBase(const db::KnowledgeBaseData& a, const db::KnowledgeBaseData& b);
    static ConflictResolution _decideKnowledgeBaseMerge(const db::KnowledgeBaseData& inHand, const db::KnowledgeBaseData& other);
    static ConflictResolution _decideKnowledgeBaseMergeFromServer(const db::KnowledgeBaseData& local,
                                                                  const QueryAllSummaryGroupsResponseSummaryDOList& server);

protected:
    std::shared_ptr<LocalRepository> localRepository_;
    std::shared_ptr<NetRepository> netRepository_;

private:
    QCoro::Task<std::optional<db::KnowledgeBaseData>> _checkKnowledgeBaseConflict(db::KnowledgeBaseData base);
    QCoro::Task<> _resolveKnowledgeBaseConflictAfterUpload(db::KnowledgeBaseData inHand, db::KnowledgeBaseData other);
    QCoro::Task<> _deleteConflictKnowledgeBase(db::KnowledgeBaseData other);
    QCoro::Task<db::KnowledgeBaseData> readAgain(std::int64_t id);
    // deleteSummaryGroup; an id the server no longer holds counts as deleted.
    QCoro::Task<> deleteOnServer(qint64 serverId);
    // The base after the server answered that it no longer holds it: the vanished-record rules.
    QCoro::Task<> followServerDelete(db::KnowledgeBaseData base);

    // Every local entry of the base with a server id of 1 or more, against the server's entry of
    // that id (or none); true when the server holds entries of the base no local entry names.
    QCoro::Task<bool> syncEntriesOf(db::KnowledgeBaseData base);

    EntryProcessorFactory entryProcessor_;
};

}  // namespace iw::knowledge_base
