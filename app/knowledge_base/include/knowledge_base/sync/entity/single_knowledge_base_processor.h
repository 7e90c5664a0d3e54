#pragma once
// SingleKnowledgeBaseProcessor: the processor of knowledge bases, local rows against the cloud's
// base records. compareData holds the base rules; the operations that carry a decision out are
// its subclasses'. A deleted base whose record is unchanged first syncs its entries, each through
// an entry processor the factory makes. UI thread only.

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

protected:
    std::shared_ptr<LocalRepository> localRepository_;
    std::shared_ptr<NetRepository> netRepository_;

private:
    // Every local entry of the base with a server id of 1 or more, against the server's entry of
    // that id (or none).
    QCoro::Task<> syncEntriesOf(db::KnowledgeBaseData base);

    EntryProcessorFactory entryProcessor_;
};

}  // namespace iw::knowledge_base
