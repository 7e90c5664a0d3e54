#include "knowledge_base/sync/entity/single_knowledge_base_processor.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/entity/single_entity_sync_executor.h"

#include <map>

namespace iw::knowledge_base {
namespace {

using db::KnowledgeRecordState;

constexpr qint64 kPageSize = 500;

void logBase(const QString& text) { logd(QStringLiteral("KnowledgeBaseSync: ") + text); }

// Equal times go to the server.
bool localIsLater(const db::KnowledgeBaseData& local, const QueryAllSummaryGroupsResponseSummaryDOList& server) {
    return local.lastModifiedTime > fromServerMilliseconds(server.lastModifiedTime.value_or(0));
}

// Another page only while the answer says there is one (a missing value counts as 0).
bool hasNextPage(const QueryAllSummariesResponse& page) {
    const qint64 total = page.totalPages.value_or(0);
    const qint64 current = page.currentPage.value_or(0);
    return total >= 1 && current >= 1 && current < total;
}

// Every server entry of the base, by id.
QCoro::Task<std::map<qint64, SummaryEntity>> serverEntriesOf(std::shared_ptr<NetRepository> net, QString uniqueAttribute) {
    std::map<qint64, SummaryEntity> entries;
    for (qint64 page = 1;; ++page) {
        QCoro::Task<QueryAllSummariesResponse> reading = net->queryAllSummaries(page, uniqueAttribute, kPageSize);
        const QueryAllSummariesResponse answer = co_await std::move(reading);
        for (const SummaryEntity& entry : answer.summaryDOList.value_or(std::vector<SummaryEntity>()))
            if (entry.id) entries.insert_or_assign(*entry.id, entry);
        if (!hasNextPage(answer)) break;
    }
    co_return entries;
}

}  // namespace

SingleKnowledgeBaseProcessor::SingleKnowledgeBaseProcessor(std::shared_ptr<LocalRepository> localRepository,
                                                           std::shared_ptr<NetRepository> netRepository, EntryProcessorFactory entryProcessor)
    : localRepository_(std::move(localRepository)), netRepository_(std::move(netRepository)), entryProcessor_(std::move(entryProcessor)) {}

QCoro::Task<CompareResult> SingleKnowledgeBaseProcessor::compareData(std::optional<db::KnowledgeBaseData> local,
                                                                     std::optional<QueryAllSummaryGroupsResponseSummaryDOList> server) {
    if (!local) co_return server ? CompareResult::localAdd : CompareResult::noChange;
    const bool deleted = local->state == KnowledgeRecordState::deleted;
    if (!local->serviceId || *local->serviceId <= 0) co_return deleted ? CompareResult::localDelete : CompareResult::cloudAdd;
    if (!server) {
        if (local->state != KnowledgeRecordState::modified) {
            QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getSummariesByGroupUniqueAttribute(local->uniqueAttribute);
            if ((co_await std::move(reading)).empty()) co_return CompareResult::localDelete;
            logBase(QStringLiteral("服务器上删除了，本地该库下有数据已经同步过"));
        }
        QCoro::Task<std::optional<db::KnowledgeBaseData>> resetting = localRepository_->updateSummaryGroupToAdd(*local);
        const std::optional<db::KnowledgeBaseData> reset = co_await std::move(resetting);
        if (local->state == KnowledgeRecordState::modified) logBase(QStringLiteral("服务器上删除了，本地修改过 ") + syncLogText(reset));
        co_return CompareResult::cloudAdd;
    }
    const QString lastSync = local->lastSyncDataMD5.value_or(QString());
    const bool localChanged = local->dataMD5 != lastSync;
    const bool serverChanged = server->md5Hash.value_or(QString()) != lastSync;
    if (localChanged && serverChanged) co_return localIsLater(*local, *server) ? CompareResult::cloudUpdate : CompareResult::localUpdate;
    if (localChanged) co_return CompareResult::cloudUpdate;
    if (serverChanged) co_return CompareResult::localUpdate;
    if (!deleted) co_return CompareResult::noChange;
    QCoro::Task<> syncing = syncEntriesOf(*local);
    co_await std::move(syncing);
    QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getSummariesByGroupUniqueAttribute(local->uniqueAttribute);
    if ((co_await std::move(reading)).empty()) co_return CompareResult::cloudDelete;
    logBase(QStringLiteral("本地该库下有数据需要保留"));
    co_return CompareResult::cloudUpdate;
}

QCoro::Task<> SingleKnowledgeBaseProcessor::syncEntriesOf(db::KnowledgeBaseData base) {
    QCoro::Task<std::map<qint64, SummaryEntity>> fetching = serverEntriesOf(netRepository_, base.uniqueAttribute);
    const std::map<qint64, SummaryEntity> serverEntries = co_await std::move(fetching);
    QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getSummariesByGroupUniqueAttribute(base.uniqueAttribute);
    const std::vector<db::KnowledgeData> entries = co_await std::move(reading);
    for (const db::KnowledgeData& entry : entries) {
        if (!entry.serviceId || *entry.serviceId < 1) continue;
        const auto found = serverEntries.find(*entry.serviceId);
        std::optional<SummaryEntity> server = found == serverEntries.end() ? std::nullopt : std::optional<SummaryEntity>(found->second);
        SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity> executor(entryProcessor_());
        QCoro::Task<> executing = executor.execute(entry, std::move(server));
        co_await std::move(executing);
    }
}

}  // namespace iw::knowledge_base
