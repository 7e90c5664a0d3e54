#pragma once
// SingleKnowledgeProcessor: the processor of knowledge entries, local rows against the cloud's
// summary records. compareData holds the entry rules; the operations that carry a decision out
// are its subclasses'. UI thread only.

#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/entity/entity_sync_processor.h"
#include "knowledge_base/sync/entity/file_sync.h"

#include <memory>

namespace iw::knowledge_base {

class SingleKnowledgeProcessor : public EntitySyncProcessor<db::KnowledgeData, SummaryEntity> {
public:
    SingleKnowledgeProcessor(std::shared_ptr<LocalRepository> localRepository, std::shared_ptr<FileSync> fileSync);

    // Runs the file step first wherever the server has a record: for an unknown entry over the
    // provisional row of that record; a deleted entry that changed on neither side is not
    // fetched. An entry known to a server that lost it and modified here is reset to be added.
    QCoro::Task<CompareResult> compareData(std::optional<db::KnowledgeData> local, std::optional<SummaryEntity> server) override;

    // The row a server record would become, before it is stored (id -1): what the file step of
    // an entry new to this device reads. Throws MissingRecordValueError without "md5Hash".
    static db::KnowledgeData provisionalRow(const SummaryEntity& server);

protected:
    std::shared_ptr<LocalRepository> localRepository_;
    std::shared_ptr<FileSync> fileSync_;
};

}  // namespace iw::knowledge_base
