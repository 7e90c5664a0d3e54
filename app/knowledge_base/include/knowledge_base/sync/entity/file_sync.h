#pragma once
// FileSync: the file step of one knowledge entry, over the local and the summary repositories of
// the task that made it. It reconciles the entry's handwriting file with the server's before the
// entry's compare decides: without a server record it uploads the row's file; with one it
// downloads the server's file when that changed, or fetches it again under the row's own name
// when the row's file is missing (not for a deleted entry nothing changed on). After a transfer
// the row takes the names and digests. UI thread only.

#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/core/net_repository.h"

#include "lib_base/database/tables/knowledge.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::knowledge_base {

class FileSync {
public:
    FileSync(std::shared_ptr<LocalRepository> localRepository, std::shared_ptr<NetRepository> netRepository);
    virtual ~FileSync() = default;

    // The upload's result when no server record is given, else false. A row naming a file that
    // is missing, without a server record, fails with SyncException UploadMarkFileLost.
    virtual QCoro::Task<bool> handleFileSync(db::KnowledgeData local, std::optional<SummaryEntity> server, bool needDelete = false);

private:
    QCoro::Task<bool> _uploadFileToServer(db::KnowledgeData local);
    QCoro::Task<> _downloadFileFromServer(db::KnowledgeData local, SummaryEntity server);
    QCoro::Task<> _handleMissingFile(db::KnowledgeData local, SummaryEntity server);
    // The row takes the server's handwriting: both digests, both names, and its time when the
    // server has one later than the row's.
    QCoro::Task<> adoptServerFile(const db::KnowledgeData& local, const SummaryEntity& server);

    std::shared_ptr<LocalRepository> localRepository_;
    std::shared_ptr<NetRepository> netRepository_;
};

}  // namespace iw::knowledge_base
