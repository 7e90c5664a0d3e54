/*
 * Runs a full sync in two passes, knowledge bases first and entries second. The base pass handles
 * bases that are new on the server, then walks the local bases and runs each one's entries before
 * the base itself. The entry pass compares short digests and fetches full records only where a
 * digest differs or no local row matches. The loops test for cancellation between records, and a
 * pass stopped there returns false, which ends the run before the caches are cleared.
 */
#include "knowledge_base/sync/entity/knowledge_full_sync_task.h"

#include "knowledge_base/sync/core/knowledge_cache_manager.h"
#include "knowledge_base/sync/sync_logger.h"

namespace iw::knowledge_base {
namespace {

const QString baseTag = QStringLiteral("KnowledgeBaseSync");
const QString entryTag = QStringLiteral("KnowledgeSync");

QString count(std::size_t n, const QString& before) { return before + QString::number(n) + QStringLiteral("条"); }

// Another page follows only while the answer names one beyond the current.
template <class A>
bool hasNextPage(const A& answer) {
    // Missing page numbers count as 0 and end the paging. Page 2 of 3 has a next page, page 3 of 3
    // has none, and an answer without currentPage has none either.
    const qint64 total = answer.totalPages.value_or(0);
    const qint64 current = answer.currentPage.value_or(0);
    return total >= 1 && current >= 1 && current < total;
}

// Holds only what a digest knows; content, names and times stay unset. That is enough for a
// comparison, and syncWithDigest asks for the full record when the comparison finds a change.
SummaryEntity shortenedRecord(const QuerySummaryHashResponseSummaryInfoVOList& digest) {
    SummaryEntity record;
    record.id = digest.id;
    record.md5Hash = digest.md5Hash;
    record.userId = digest.userId;
    record.handwriteMD5 = digest.handwriteMd5;
    return record;
}

}  // namespace

// The processors take local_, the repository with the index, and not the argument, so their reads
// and writes go through that same index. Members are initialised in the order the class declares
// them, so local_, net_ and entryProcessor_ must be declared before the members built from them.
KnowledgeFullSyncTask::KnowledgeFullSyncTask(std::shared_ptr<LocalRepository> local, std::shared_ptr<NetRepository> net, bool freeLocks)
    : SyncTask(sync_base::TaskPriority::full),
      // The run looks every entry up by server id and identifier: through an index of its own.
      local_(local->withRowIndex()),
      net_(std::move(net)),
      freeLocks_(freeLocks),
      entryProcessor_(makeEntryProcessor(local_, net_)),
      baseExecutor_(makeBaseProcessor(local_, net_)),
      entryExecutor_(entryProcessor_) {}

QCoro::Task<> KnowledgeFullSyncTask::execute() {
    // The outcome of run() is dropped here, so through execute() a pass that returned false shows
    // only in the log and in progress that stops short of 100.
    QCoro::Task<bool> running = run();
    co_await std::move(running);
}

QCoro::Task<bool> KnowledgeFullSyncTask::run() {
    SyncLogger::log(baseTag, QStringLiteral("开始全量同步"));
    if (freeLocks_) {
        QCoro::Task<std::int64_t> freeing = local_->clearSyncLocks();
        co_await std::move(freeing);
    }
    _updateProgress(0);
    auto performKnowledgeBaseFullSyncTask = _performKnowledgeBaseFullSync();
    // A base pass that returns false ends the run, and no digest is compared.
    if (!co_await std::move(performKnowledgeBaseFullSyncTask)) {
        SyncLogger::log(baseTag, QStringLiteral("知识库全量同步失败，终止同步"));
        co_return false;
    }
    _updateProgress(50);
    auto performKnowledgeFullSyncTask = _performKnowledgeFullSync();
    if (!co_await std::move(performKnowledgeFullSyncTask)) {
        SyncLogger::log(entryTag, QStringLiteral("知识点全量同步失败"));
        co_return false;
    }
    SyncLogger::log(baseTag, QStringLiteral("全量同步完成"));
    // Reached only when both passes returned true; after a stopped run the caches stay as they
    // were.
    auto clearAllCacheTask = KnowledgeCacheManager::instance().clearAllCache();
    co_await std::move(clearAllCacheTask);
    _updateProgress(100);
    SyncLogger::log(baseTag, QStringLiteral("清理缓存数据完成"));
    co_return true;
}

QCoro::Task<ServerMap<QueryAllSummaryGroupsResponseSummaryDOList>> KnowledgeFullSyncTask::_getKnowledgeBaseServerDataMap() {
    SyncLogger::log(baseTag, QStringLiteral("开始获取服务器知识库数据"));
    ServerMap<QueryAllSummaryGroupsResponseSummaryDOList> map;
    for (qint64 page = 1;; ++page) {
        auto queryAllSummaryGroupsTask = net_->queryAllSummaryGroups(page, pageSize);
        const QueryAllSummaryGroupsResponse answer = co_await std::move(queryAllSummaryGroupsTask);
        // Records without an id are left out, because the map is keyed by it.
        for (const auto& record : answer.summaryDOList.value_or(std::vector<QueryAllSummaryGroupsResponseSummaryDOList>{}))
            if (record.id) map.put(*record.id, record);
        // A cancel leaves the map incomplete, and a record missing from it would be handed on as
        // absent from the server. The callers' loops therefore test isCancelled() before they act
        // on a record.
        if (!hasNextPage(answer) || isCancelled()) break;
    }
    SyncLogger::log(baseTag, count(map.size(), QStringLiteral("获取到服务器知识库数据: ")));
    co_return map;
}

QCoro::Task<ServerMap<QuerySummaryHashResponseSummaryInfoVOList>> KnowledgeFullSyncTask::_getKnowledgeServerHashDataMap() {
    SyncLogger::log(entryTag, QStringLiteral("开始获取服务器知识点数据"));
    ServerMap<QuerySummaryHashResponseSummaryInfoVOList> map;
    for (qint64 page = 1;; ++page) {
        auto querySummaryHashTask = net_->querySummaryHash(page, pageSize);
        const QuerySummaryHashResponse answer = co_await std::move(querySummaryHashTask);
        for (const auto& record : answer.summaryInfoVOList.value_or(std::vector<QuerySummaryHashResponseSummaryInfoVOList>{}))
            if (record.id) map.put(*record.id, record);
        // Stops like the base paging: at the last page, or after the current page on a cancel.
        if (!hasNextPage(answer) || isCancelled()) break;
    }
    SyncLogger::log(entryTag, count(map.size(), QStringLiteral("获取到服务器知识点数据: ")));
    co_return map;
}

QCoro::Task<ServerMap<SummaryEntity>> KnowledgeFullSyncTask::_getKnowledgeServerDataMap(std::vector<qint64> ids) {
    SyncLogger::log(entryTag, QStringLiteral("开始获取服务器知识点详情数据"));
    ServerMap<SummaryEntity> map;
    if (ids.empty()) {
        SyncLogger::log(entryTag, QStringLiteral("传入的ID列表为空，直接返回空Map"));
        co_return map;
    }
    // Splits the ids into parts of at most detailBatch. If that were 2, five ids would go out as
    // positions 0 to 1, 2 to 3 and 4; std::min keeps the last part from running past the end.
    for (std::size_t start = 0, batch = 1; start < ids.size(); start += detailBatch, ++batch) {
        if (isCancelled()) break;
        const std::vector<qint64> part(ids.begin() + qsizetype(start), ids.begin() + qsizetype(std::min(ids.size(), start + detailBatch)));
        SyncLogger::log(entryTag, QStringLiteral("处理第%1批ID，数量: %2").arg(batch).arg(part.size()));
        auto querySummaryByIdsTask = net_->querySummaryByIds(part);
        const QuerySummaryResponse answer = co_await std::move(querySummaryByIdsTask);
        // Ids for which the server returns no record are simply missing from the map, and callers
        // have to expect that.
        for (const SummaryEntity& record : answer.summaryDOList.value_or(std::vector<SummaryEntity>{}))
            if (record.id) map.put(*record.id, record);
    }
    SyncLogger::log(entryTag, count(map.size(), QStringLiteral("获取到服务器知识点详情数据: ")));
    co_return map;
}

QCoro::Task<bool> KnowledgeFullSyncTask::_processNewKnowledgeBaseServerRecords(std::vector<QueryAllSummaryGroupsResponseSummaryDOList> records) {
    SyncLogger::log(baseTag, count(records.size(), QStringLiteral("开始处理服务器新增知识库数据: ")));
    for (QueryAllSummaryGroupsResponseSummaryDOList& record : records) {
        if (isCancelled()) co_return false;
        // The empty first argument tells the executor that no local base exists. The record may be
        // moved because this method owns the vector.
        auto executing = baseExecutor_.execute(std::nullopt, std::move(record));
        co_await std::move(executing);
    }
    SyncLogger::log(baseTag, QStringLiteral("服务器新增知识库数据处理完成"));
    co_return true;
}

QCoro::Task<bool> KnowledgeFullSyncTask::_performKnowledgeBaseFullSync() {
    SyncLogger::log(baseTag, QStringLiteral("开始知识库全量同步"));
    auto getKnowledgeBaseServerDataMapTask = _getKnowledgeBaseServerDataMap();
    ServerMap<QueryAllSummaryGroupsResponseSummaryDOList> serverBases = co_await std::move(getKnowledgeBaseServerDataMapTask);
    _updateProgress(10);
    std::vector<QueryAllSummaryGroupsResponseSummaryDOList> fresh;
    for (const qint64 id : serverBases.order) {
        if (isCancelled()) co_return false;
        auto getSummaryGroupByServerIdTask = local_->getSummaryGroupByServerId(id);
        // Copied and not moved, since the loop over the local bases below looks up the same record
        // again.
        if (!co_await std::move(getSummaryGroupByServerIdTask)) fresh.push_back(serverBases.records.at(id));
    }
    if (!fresh.empty()) {
        SyncLogger::log(baseTag, count(fresh.size(), QStringLiteral("优先处理服务器新增知识库数据: ")));
        auto processNewKnowledgeBaseServerRecordsTask = _processNewKnowledgeBaseServerRecords(std::move(fresh));
        if (!co_await std::move(processNewKnowledgeBaseServerRecordsTask)) co_return false;
    }
    _updateProgress(20);
    auto getAllSummaryGroupTask = local_->getAllSummaryGroup();
    // Read only after the new server bases have been executed, so that rows added for them are
    // part of this list.
    const std::vector<db::KnowledgeBaseData> bases = co_await std::move(getAllSummaryGroupTask);
    SyncLogger::log(baseTag, count(bases.size(), QStringLiteral("获取到本地知识库数据: ")));
    _updateProgress(25);
    for (const db::KnowledgeBaseData& base : bases) {
        if (isCancelled()) co_return false;
        auto getSummariesByGroupUniqueAttributeTask = local_->getSummariesByGroupUniqueAttribute(base.uniqueAttribute);
        const std::vector<db::KnowledgeData> entries = co_await std::move(getSummariesByGroupUniqueAttributeTask);
        std::vector<qint64> ids;
        for (const db::KnowledgeData& entry : entries)
            if (entry.serviceId) ids.push_back(*entry.serviceId);
        // One fetch covers all entries of the base, so the loop below needs no request of its own
        // to find an entry's server record.
        auto getKnowledgeServerDataMapTask = _getKnowledgeServerDataMap(std::move(ids));
        ServerMap<SummaryEntity> records = co_await std::move(getKnowledgeServerDataMapTask);
        for (const db::KnowledgeData& entry : entries) {
            if (isCancelled()) co_return false;
            // Entries without a usable server id are skipped here and left to the entry pass,
            // which goes through all local entries.
            if (!entry.serviceId || *entry.serviceId < 1) continue;
            const auto found = records.records.find(*entry.serviceId);
            std::optional<SummaryEntity> server;
            // An id the server did not return leaves server empty, and the executor gets the local
            // entry alone.
            if (found != records.records.end()) server = found->second;
            auto executing = entryExecutor_.execute(entry, std::move(server));
            co_await std::move(executing);
        }
        // Stays empty for a base that has no service id or whose id is not in the server's list.
        std::optional<QueryAllSummaryGroupsResponseSummaryDOList> server;
        if (base.serviceId && serverBases.records.contains(*base.serviceId)) {
            server = serverBases.records.at(*base.serviceId);
            serverBases.erase(*base.serviceId);
        }
        auto executing = baseExecutor_.execute(base, std::move(server));
        co_await std::move(executing);
    }
    _updateProgress(30);
    SyncLogger::log(baseTag, QStringLiteral("知识库全量同步完成"));
    co_return true;
}

// Tells whether the full server record must be fetched: a digest exists and at least one of the
// two hashes differs. Equal data hashes with handwriting hashes "a" and "b" give true; if both
// pairs are equal the result is false. Without a digest, or with a missing or negative service id,
// it is false too, so false does not prove that the two sides are equal.
bool KnowledgeFullSyncTask::_compareData(const db::KnowledgeData& local, const std::optional<QuerySummaryHashResponseSummaryInfoVOList>& digest) {
    if (!local.serviceId || *local.serviceId < 0 || !digest) return false;
    return !(digest->md5Hash == std::optional<QString>(local.dataMD5) && digest->handwriteMd5 == local.handwriteMD5);
}

// Serves entries for which _compareData asked for no fetch. The processor's own comparison may
// still find a change, and then the full record is requested so that the executor does not work
// from the shortened one.
QCoro::Task<> KnowledgeFullSyncTask::syncWithDigest(db::KnowledgeData entry, SummaryEntity shortened) {
    auto compareDataTask = entryProcessor_->compareData(entry, shortened);
    const CompareResult result = co_await std::move(compareDataTask);
    if (result != CompareResult::noChange) {
        // The id is present because shortenedRecord is built from a digest in the map, which holds
        // only records with an id.
        auto querySummaryByIdTask = net_->querySummaryById(*shortened.id);
        const QuerySummaryResponse answer = co_await std::move(querySummaryByIdTask);
        if (answer.summaryDOList && !answer.summaryDOList->empty()) {
            auto executing = entryExecutor_.execute(std::move(entry), answer.summaryDOList->front());
            co_await std::move(executing);
            co_return;
        }
    }
    // Reached when nothing changed or the server returned no full record. The entry is still
    // intact here, as it is moved only in the branch that returns.
    auto executing = entryExecutor_.execute(std::move(entry), std::move(shortened));
    co_await std::move(executing);
}

QCoro::Task<bool> KnowledgeFullSyncTask::_performKnowledgeFullSync() {
    SyncLogger::log(entryTag, QStringLiteral("开始知识点全量同步"));
    auto getKnowledgeServerHashDataMapTask = _getKnowledgeServerHashDataMap();
    // Also serves as a worklist: matched digests are erased below, and what remains are server
    // entries that no local row claimed.
    ServerMap<QuerySummaryHashResponseSummaryInfoVOList> digests = co_await std::move(getKnowledgeServerHashDataMapTask);
    _updateProgress(60);
    auto getAllSummariesTask = local_->getAllSummaries();
    const std::vector<db::KnowledgeData> entries = co_await std::move(getAllSummariesTask);
    SyncLogger::log(entryTag, count(entries.size(), QStringLiteral("获取到本地知识点数据: ")));
    std::vector<qint64> toFetch;
    for (const db::KnowledgeData& entry : entries) {
        if (isCancelled()) co_return false;
        std::optional<QuerySummaryHashResponseSummaryInfoVOList> digest;
        // Stays empty for an entry never given a service id and for one whose id the server did
        // not list.
        if (entry.serviceId && digests.records.contains(*entry.serviceId)) digest = digests.records.at(*entry.serviceId);
        SyncLogger::log(entryTag, QStringLiteral("_compareData  %1 %2").arg(entry.id).arg(digest && digest->id ? QString::number(*digest->id) : QStringLiteral("null")));
        const bool needed = _compareData(entry, digest);
        SyncLogger::log(entryTag, QStringLiteral("_compareData result ") + (needed ? QStringLiteral("true") : QStringLiteral("false")));
        if (!needed || !entry.serviceId) {
            if (digest) {
                auto syncWithDigestTask = syncWithDigest(entry, shortenedRecord(*digest));
                co_await std::move(syncWithDigestTask);
            } else {
                // With no digest there is no server side to pass on, so the executor decides from
                // the local entry alone.
                auto executing = entryExecutor_.execute(entry, std::nullopt);
                co_await std::move(executing);
            }
        } else {
            // Only the id is queued. The row is read again once its record has arrived, so changes
            // made in between are seen.
            toFetch.push_back(*entry.serviceId);
        }
        if (digest) digests.erase(*digest->id);
    }
    _updateProgress(70);
    // Adds the server entries without a local row. With server ids 1, 2 and 3, and local rows for
    // 1 (equal) and 2 (different), the loop queues 2, the digest of 3 is left over, and 2 and 3
    // are fetched.
    toFetch.insert(toFetch.end(), digests.order.begin(), digests.order.end());
    if (!toFetch.empty()) {
        auto getKnowledgeServerDataMapTask = _getKnowledgeServerDataMap(std::move(toFetch));
        ServerMap<SummaryEntity> records = co_await std::move(getKnowledgeServerDataMapTask);
        _updateProgress(75);
        // Walks the records that arrived, not the ids asked for, so an id without an answer is
        // passed over in this run.
        for (const qint64 id : records.order) {
            if (isCancelled()) co_return false;
            auto getSummaryByServerIdTask = local_->getSummaryByServerId(id);
            // Finds the row for a changed entry and nothing for one that is new from the server;
            // the executor is called in both cases.
            std::optional<db::KnowledgeData> entry = co_await std::move(getSummaryByServerIdTask);
            auto executing = entryExecutor_.execute(std::move(entry), records.records.at(id));
            co_await std::move(executing);
        }
    }
    SyncLogger::log(entryTag, QStringLiteral("知识点全量同步完成"));
    co_return true;
}

}  // namespace iw::knowledge_base
