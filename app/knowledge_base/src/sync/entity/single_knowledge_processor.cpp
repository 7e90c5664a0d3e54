#include "knowledge_base/sync/entity/single_knowledge_processor.h"

#include "knowledge_base/sync/core/server_values.h"

#include "core/clock.h"
#include "lib_base/database/knowledge_pages.h"

namespace iw::knowledge_base {
namespace {

using db::KnowledgeRecordState;

TimePoint serverTimeOr(const std::optional<qint64>& milliseconds, TimePoint otherwise) {
    return milliseconds ? fromServerMilliseconds(*milliseconds) : otherwise;
}

// Equal times go to the server.
bool localIsLater(const db::KnowledgeData& local, const SummaryEntity& server) {
    return local.lastModifiedTime > fromServerMilliseconds(server.lastModifiedTime.value_or(0));
}

}  // namespace

SingleKnowledgeProcessor::SingleKnowledgeProcessor(std::shared_ptr<LocalRepository> localRepository, std::shared_ptr<FileSync> fileSync)
    : localRepository_(std::move(localRepository)), fileSync_(std::move(fileSync)) {}

db::KnowledgeData SingleKnowledgeProcessor::provisionalRow(const SummaryEntity& server) {
    const TimePoint now = iw::clock().now();
    db::KnowledgeData row;
    row.id = -1;
    row.serviceId = server.id;
    row.content = server.content.value_or(QString());
    row.knowledgeBaseUniqueAttribute = server.parentUniqueIdentifier.value_or(QString());
    row.sourceType = server.sourceType.value_or(4);
    row.sourcePath = server.sourcePath;
    row.metadata = server.metadata;
    row.commentStr = server.commentStr;
    row.commentHandwriteName = server.commentHandwriteName;
    row.handwriteInnerName = server.handwriteInnerName;
    row.sortPage = db::knowledgeSortPage(row.sourceType, std::nullopt, server.metadata);
    row.dataMD5 = server.md5Hash.value_or(QString());
    row.lastSyncDataMD5 = requiredValue(server.md5Hash, "SummaryEntity", "md5Hash");
    row.handwriteMD5 = server.handwriteMD5;
    row.lastSyncHandwriteMD5 = server.handwriteMD5;
    row.state = KnowledgeRecordState::normal;
    row.syncState = db::KnowledgeSyncStatus::synced;
    row.creationTime = serverTimeOr(server.creationTime, now);
    row.lastModifiedTime = serverTimeOr(server.lastModifiedTime, now);
    return row;
}

QCoro::Task<CompareResult> SingleKnowledgeProcessor::compareData(std::optional<db::KnowledgeData> local,
                                                                 std::optional<SummaryEntity> server) {
    if (!local) {
        if (!server) co_return CompareResult::noChange;
        QCoro::Task<bool> fetching = fileSync_->handleFileSync(provisionalRow(*server), server);
        co_await std::move(fetching);
        co_return CompareResult::localAdd;
    }
    const bool deleted = local->state == KnowledgeRecordState::deleted;
    if (!local->serviceId || *local->serviceId < 0) co_return deleted ? CompareResult::localDelete : CompareResult::cloudAdd;
    if (!server) {
        if (local->state != KnowledgeRecordState::modified) co_return CompareResult::localDelete;
        SummaryStateChanges reset{.state = KnowledgeRecordState::added,
                                  .syncState = db::KnowledgeSyncStatus::unsynced,
                                  .serviceId = std::optional<std::int64_t>()};
        QCoro::Task<std::int64_t> resetting = localRepository_->updateKnowledgeState(local->id, std::move(reset));
        co_await std::move(resetting);
        co_return CompareResult::cloudAdd;
    }
    const QString lastSync = local->lastSyncDataMD5.value_or(QString());
    const bool localChanged = !deleted && local->dataMD5 != lastSync;
    const bool serverChanged = lastSync != server->md5Hash.value_or(QString());
    const bool serverHandwritingChanged = local->lastSyncHandwriteMD5.value_or(QString()) != server->handwriteMD5.value_or(QString());
    QCoro::Task<bool> fileStep = fileSync_->handleFileSync(*local, server, deleted && !serverChanged && !serverHandwritingChanged);
    co_await std::move(fileStep);
    if (localChanged && serverChanged) co_return localIsLater(*local, *server) ? CompareResult::cloudUpdate : CompareResult::localUpdate;
    if (localChanged) co_return CompareResult::cloudUpdate;
    if (serverChanged) co_return CompareResult::localUpdate;
    if (!deleted) co_return CompareResult::noChange;
    co_return serverHandwritingChanged ? CompareResult::localUpdate : CompareResult::cloudDelete;
}

}  // namespace iw::knowledge_base
