#pragma once
// KnowledgeFullSyncTask: brings every knowledge base and entry in step with the summary API.
// The base phase reconciles the bases (and, base by base, their entries that have a server id),
// the entry phase every entry against the server's digest list (full records only where a
// digest differs or the entry is new on the server), then the handwriting cache is tidied.
// Progress 0, 10, 20, 25, 30, 50, 60, 70, (75), 100. Cancelling stops at the next check with
// false; errors of requests and record operations end the run.

#include "knowledge_base/sync/entity/knowledge_executors.h"

#include "sync_base/sync/queue/sync_task.h"

#include <map>
#include <memory>
#include <vector>

namespace iw::knowledge_base {

// A map keyed by server id in the order the records first arrived.
template <class R>
struct ServerMap {
    std::vector<qint64> order;
    std::map<qint64, R> records;

    void put(qint64 id, R record) {
        if (!records.contains(id)) order.push_back(id);
        records[id] = std::move(record);
    }
    void erase(qint64 id) {
        if (records.erase(id)) std::erase(order, id);
    }
    std::size_t size() const { return records.size(); }
};

class KnowledgeFullSyncTask final : public sync_base::SyncTask {
public:
    static constexpr qint64 pageSize = 500;
    static constexpr std::size_t detailBatch = 100;

    // With freeLocks, the run first frees every row lock left from before (the first run of an
    // engine), so a lock no page holds any more keeps no server version out.
    KnowledgeFullSyncTask(std::shared_ptr<LocalRepository> local, std::shared_ptr<NetRepository> net, bool freeLocks = false);
    QString typeName() const override { return QStringLiteral("KnowledgeFullSyncTask"); }
    QCoro::Task<bool> run();

    // Whether the full server record is needed for the entry.
    static bool _compareData(const db::KnowledgeData& local, const std::optional<QuerySummaryHashResponseSummaryInfoVOList>& digest);

protected:
    QCoro::Task<> execute() override;

private:
    void _updateProgress(int value) { notifyProgress(value); }
    QCoro::Task<bool> _performKnowledgeBaseFullSync();
    QCoro::Task<bool> _processNewKnowledgeBaseServerRecords(std::vector<QueryAllSummaryGroupsResponseSummaryDOList> records);
    QCoro::Task<ServerMap<QueryAllSummaryGroupsResponseSummaryDOList>> _getKnowledgeBaseServerDataMap();
    QCoro::Task<bool> _performKnowledgeFullSync();
    QCoro::Task<ServerMap<QuerySummaryHashResponseSummaryInfoVOList>> _getKnowledgeServerHashDataMap();
    QCoro::Task<ServerMap<SummaryEntity>> _getKnowledgeServerDataMap(std::vector<qint64> ids);
    // The entry against the digest-only record; when that compare finds anything to do, the full
    // record is fetched first: the digest carries no content to write and no time to weigh.
    QCoro::Task<> syncWithDigest(db::KnowledgeData entry, SummaryEntity shortened);

    std::shared_ptr<LocalRepository> local_;
    std::shared_ptr<NetRepository> net_;
    bool freeLocks_;
    std::shared_ptr<SingleKnowledgeProcessor> entryProcessor_;
    KnowledgeBaseExecutor baseExecutor_;
    KnowledgeEntryExecutor entryExecutor_;
};

}  // namespace iw::knowledge_base
