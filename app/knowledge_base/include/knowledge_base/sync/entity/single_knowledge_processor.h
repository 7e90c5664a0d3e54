#pragma once
// SingleKnowledgeProcessor: the processor of knowledge entries, local rows against the cloud's
// summary records: the entry rules in compareData and the seven operations that carry a decision
// out. Two entries of one unique identifier keep one of them, the later one (equal times: the row
// already there; a server record and a local row with server ids on both sides keep the lower id,
// so that every device keeps the same copy), the loser going here and, with a server id, there;
// the kept one takes over the loser's handwriting under a new name when it has none, and that
// file is uploaded at once. The writes after a request apply only while the row still holds what
// the decision read; a row changed meanwhile takes only the server id and the synced digest, so
// that its own change is compared again. UI thread only.

#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/core/net_repository.h"
#include "knowledge_base/sync/entity/entity_sync_processor.h"
#include "knowledge_base/sync/entity/file_sync.h"

#include <memory>

namespace iw::knowledge_base {

class SingleKnowledgeProcessor : public EntitySyncProcessor<db::KnowledgeData, SummaryEntity> {
public:
    SingleKnowledgeProcessor(std::shared_ptr<LocalRepository> localRepository, std::shared_ptr<NetRepository> netRepository,
                             std::shared_ptr<FileSync> fileSync);

    // Runs the file step first wherever the server has a record: for an unknown entry over the
    // provisional row of that record; a deleted entry that changed on neither side is not
    // fetched. An entry known to a server that lost it and modified here is reset to be added.
    QCoro::Task<CompareResult> compareData(std::optional<db::KnowledgeData> local, std::optional<SummaryEntity> server) override;
    QCoro::Task<> noChange(std::optional<db::KnowledgeData> local, std::optional<SummaryEntity> server) override;
    QCoro::Task<> cloudDelete(db::KnowledgeData local) override;
    QCoro::Task<> cloudUpdate(db::KnowledgeData local) override;
    // A handwriting file that should go up but is missing: the row keeps its text, loses its
    // handwriting names and digests, and is uploaded.
    QCoro::Task<> cloudAdd(db::KnowledgeData local) override;
    QCoro::Task<> localAdd(SummaryEntity server) override;
    // Writes nothing into a row locked for editing.
    QCoro::Task<> localUpdate(SummaryEntity server) override;
    QCoro::Task<> localDelete(db::KnowledgeData local) override;

    // The row a server record would become, before it is stored (id -1): what the file step of
    // an entry new to this device reads. Throws MissingRecordValueError without "md5Hash".
    static db::KnowledgeData provisionalRow(const SummaryEntity& server);

    // 1 when the first row is strictly later, else 2.
    static int _decideKnowledgeMergeForLocal(const db::KnowledgeData& first, const db::KnowledgeData& second);
    // 1 when the server record is strictly later, else 2; equal times with server ids on both
    // sides: 1 when the record's id is the lower one.
    static int _decideKnowledgeMerge(const SummaryEntity& server, const db::KnowledgeData& local);

protected:
    std::shared_ptr<LocalRepository> localRepository_;
    std::shared_ptr<NetRepository> netRepository_;
    std::shared_ptr<FileSync> fileSync_;

private:
    // Another row of the row's identifier (soft-deleted ones included); none on any error.
    QCoro::Task<std::optional<db::KnowledgeData>> _checkKnowledgeUniqueConflictForLocal(db::KnowledgeData local);
    // A row of the record's identifier under another server id; none on any error.
    QCoro::Task<std::optional<db::KnowledgeData>> _checkKnowledgeUniqueConflict(SummaryEntity server);
    QCoro::Task<> _deleteLocalKnowledgeDataAndHandwrite(db::KnowledgeData local);
    QCoro::Task<> _deleteKnowledgeFromServer(db::KnowledgeData local);
    // The loser of a conflict: here only without a server id, else there and here.
    QCoro::Task<> removeLoser(db::KnowledgeData loser);
    // The row's handwriting file and its "_conflict" companion, with or without log lines.
    QCoro::Task<> deleteHandwritingFiles(db::KnowledgeData local, bool logged);
    // After an upload, successful or not: a duplicate of the row still here loses to the later.
    QCoro::Task<> resolveAfterUpload(db::KnowledgeData row);
    // A kept row without handwriting takes the server's under a new name; true when it did.
    QCoro::Task<bool> mergeServerHandwriting(SummaryEntity server, db::KnowledgeData kept);
    // The merged handwriting goes up, then the row's record is updated and the row synced.
    QCoro::Task<> uploadMergedHandwriting(std::int64_t id);
    // The row by id, which must still exist.
    QCoro::Task<db::KnowledgeData> readAgain(std::int64_t id);
    // The state write after a request, guarded by what was sent; a row changed meanwhile takes
    // only the server id and the synced digest.
    QCoro::Task<> markSynced(db::KnowledgeData sent, std::optional<std::int64_t> serviceId);

    // The row the last compare read, whose digest and state guard localUpdate.
    std::optional<db::KnowledgeData> compared_;
};

}  // namespace iw::knowledge_base
