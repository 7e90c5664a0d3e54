#pragma once
// The entry and base executors of the knowledge sync over one pair of repositories, as the full
// and the delta tasks run them.

#include "knowledge_base/sync/entity/single_entity_sync_executor.h"
#include "knowledge_base/sync/entity/single_knowledge_base_processor.h"
#include "knowledge_base/sync/entity/single_knowledge_processor.h"

#include <memory>

namespace iw::knowledge_base {

using KnowledgeEntryExecutor = SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity>;
using KnowledgeBaseExecutor = SingleEntitySyncExecutor<db::KnowledgeBaseData, QueryAllSummaryGroupsResponseSummaryDOList>;

// The entry processor with a handwriting file sync over the same repositories.
std::shared_ptr<SingleKnowledgeProcessor> makeEntryProcessor(const std::shared_ptr<LocalRepository>& local,
                                                             const std::shared_ptr<NetRepository>& net);
std::shared_ptr<SingleKnowledgeBaseProcessor> makeBaseProcessor(const std::shared_ptr<LocalRepository>& local,
                                                                const std::shared_ptr<NetRepository>& net);

}  // namespace iw::knowledge_base
