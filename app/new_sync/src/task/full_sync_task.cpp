// The frame and the phases of a full sync; the scan is in full_sync_scan.cpp, the recoveries of
// moves that cannot be ordered in move_recovery.cpp.

#include "new_sync/task/full_sync_task.h"

#include "task/pool_slices.h"

#include "new_sync/file_compare/file_status_parser.h"
#include "new_sync/monitor/file_type.h"
#include "new_sync/net/cloud_mgr.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/log_safe.h"
#include "lib_base/server_addresses.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace iw::file_sync {
namespace {

std::optional<QString> currentToken() {
    auto& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<AuthService>()) return std::nullopt;
    std::optional<QString> token = registry.find<AuthService>()->token();
    if (token && token->isEmpty()) return std::nullopt;
    return token;
}

QString pathOfRecord(const SyncRecord& record) {
    return record.path && !record.path->isEmpty() ? *record.path : record.deletePath.value_or(QString());
}

// Stable: items of one depth keep their order. Each depth is counted once and each item moved
// once, as the lists can hold every entry of the sync.
template <class T, class Depth>
void sortByDepth(std::vector<T>& items, Depth depth, bool deepestFirst) {
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) order.emplace_back(depth(items[i]), i);
    std::stable_sort(order.begin(), order.end(), [deepestFirst](const auto& a, const auto& b) {
        return deepestFirst ? a.first > b.first : a.first < b.first;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto& [itemDepth, at] : order) sorted.push_back(std::move(items[at]));
    items = std::move(sorted);
}

// The local state of a record's item from the scan's stat of it.
LocalItemState stateSeen(const SyncRecord& record, const EntryInfo& seen) {
    const bool exists = record.isFile ? seen.type == EntryType::file : seen.type == EntryType::directory;
    if (!exists) return {};
    if (!record.isFile) return {.exists = true, .size = 0, .modified = std::nullopt};
    const qint64 ms = static_cast<qint64>(seen.modified.tv_sec) * 1000 + seen.modified.tv_nsec / 1000000;
    return {.exists = true, .size = seen.size, .modified = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)};
}

// The server id of a record the id index holds, by its position.
auto idAtOf(const SyncRecords& records) {
    return [&records](std::size_t at) -> const QString& { return *records[at].serverId; };
}

}  // namespace

FullSyncTask::FullSyncTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store,
                           std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback)
    : SyncRunnable(std::move(cloudMgr), std::move(store), std::move(listener), std::move(callback)),
      failures_(std::make_shared<RunFailures>(this->listener())) {}

SyncRecords FullSyncTask::getByServerId(const SyncRecords& records, const QString& serverId) {
    SyncRecords found;
    for (const SyncRecord& record : records) {
        if (record.serverId == serverId) found.push_back(record);
    }
    return found;
}

FullSyncTask::CloudTaskEntry FullSyncTask::CloudTaskEntry::of(const CloudResult& entry) {
    return CloudTaskEntry{entry.serverId.value_or(QString()), entry.path ? countPathSegments(*entry.path) : 0};
}

TaskContext FullSyncTask::context() const { return TaskContext{cloudMgr(), store(), failures_, callback(), listing_}; }

void FullSyncTask::cancel() {
    ALog(QStringLiteral("FullSyncTask cancel()"), ALogMode::warning);
    cancelled_ = true;
    if (cloudMgr()) cloudMgr()->cancelHttpRequest();
    setStatus(SyncRunnableStatus::manual_canceled);
    report(SyncRunnableStatus::manual_canceled);
}

void FullSyncTask::abortIfCancelled() {
    if (!cancelled_) return;
    // The cancel already reported manual_canceled; the run ends without a second report.
    setStatus(SyncRunnableStatus::manual_canceled);
    throw ReturnFunction();
}

QCoro::Task<> FullSyncTask::run() {
    const auto self = shared_from_this();
    ALog(QStringLiteral("FullSyncTask run() start"), ALogMode::warning);
    QElapsedTimer elapsed;
    elapsed.start();
    std::exception_ptr failure;
    try {
        ALog(QStringLiteral("run"));
        baseUrl_ = F::baseUrl();
        token_ = currentToken();
        listener()->onScanFiles(0);
        ALog(QStringLiteral("start ") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
        const BindStatus bind = co_await cloudMgr()->checkBindStatus();
        if (DependencyRegistry::instance().isRegistered<AuthService>()) {
            DependencyRegistry::instance().find<AuthService>()->setBindValue(bind);
        }
        if (bind != BindStatus::bind) throw SyncException(ErrorCode::UNBIND);
        abortIfCancelled();
        const SynchronizeStartEntity started = co_await cloudMgr()->synchronizeStart();
        abortIfCancelled();
        if (!F::isPrivate() && started.fileServer.value_or(QString()).isEmpty()) {
            CallbackResult chosen = FileOpenServiceFactory::instance().callFunc(QStringLiteral("openAdapter"), QVariant(QStringLiteral("/selectServer")));
            const QVariant answer = co_await chosen.outcome();
            ALog(QStringLiteral("select server reuslt: ") + answer.toString());
            if (answer.typeId() != QMetaType::Bool || !answer.toBool()) throw SyncException(ErrorCode::SERVER_EMPTY);
        }
        co_await _start();
        abortIfCancelled();
        setStatus(SyncRunnableStatus::manual_success);
        ALog(QStringLiteral("FullSyncTask run() end"), ALogMode::warning);
    } catch (const ReturnFunction&) {
        ALog(QStringLiteral("FullSyncTask run ignore ReturnFunction"), ALogMode::warning);
    } catch (...) {
        failure = std::current_exception();
        QString kind = QStringLiteral("unknown");
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            kind = QString::fromLatin1(typeid(error).name());
        } catch (...) {
        }
        ALog(QStringLiteral("FullSyncTask run ignore ") + kind, ALogMode::warning);
        if (!cancelled_) setStatus(SyncRunnableStatus::manual_failed);
    }
    ALog(QStringLiteral("run end. time=%1").arg(elapsed.elapsed()));
    QCoro::Task<> ending = self->_onComplete();
    Q_UNUSED(ending);
    // A cancelled run ends as cancelled: the cancellation is no success and no new failure.
    if (failure && !cancelled_) std::rethrow_exception(failure);
}

QCoro::Task<> FullSyncTask::_onComplete() {
    const auto self = shared_from_this();
    const SyncRunnableStatus ended = status();
    const bool success = ended == SyncRunnableStatus::manual_success;
    const QString flag = success ? QStringLiteral("Y") : QStringLiteral("N");
    try {
        if (currentToken()) {
            ALog(QStringLiteral("synchronizeEnd ") + syncRunnableStatusText(ended) + QStringLiteral(" "));
            co_await cloudMgr()->synchronizeEnd(flag);
        } else if (baseUrl_ && token_) {
            ALog(QStringLiteral("synchronizeEndByTemp ") + syncRunnableStatusText(ended) + QStringLiteral(" "));
            const QString base = *baseUrl_;
            const QString token = *token_;
            // The kept token serves this one call only.
            token_.reset();
            co_await cloudMgr()->synchronizeEndByTempToken(base, token);
        }
    } catch (const std::exception& error) {
        ALog(QStringLiteral("synchronizeStart error ") + QString::fromUtf8(error.what()));
    }
    token_.reset();
    ended_ = true;
}

QCoro::Task<> FullSyncTask::_start() {
    if (cancelled_) co_return;
    listener()->onOperation(FileOperation(OperationType::scanList, OperationSource::local, QString()), -1, -1);
    abortIfCancelled();
    listener()->onScanFiles(1);
    listener()->onOperation(FileOperation(OperationType::scanList, OperationSource::local, QString()), -1, -1);
    co_await _scanFilesAndDb();
    listener()->onScanFiles(2);
    listener()->onOperation(FileOperation(OperationType::fetchList, OperationSource::cloud, QString()), -1, -1);
    const QList<CloudResult> cloudEntries = co_await cloudMgr()->getAllFiles();
    abortIfCancelled();
    illegalIds_.clear();
    if (const auto client = std::dynamic_pointer_cast<CloudMgr>(cloudMgr())) {
        for (const IllegalCloudEntry& illegal : client->illegalEntries()) {
            failures_->onSkipped(ErrorCode::PATH_ILLEGAL, illegal.cloudPath);
            if (illegal.serverId) illegalIds_.insert(*illegal.serverId);
        }
    }
    listener()->onScanFiles(3);
    listener()->onOperation(FileOperation(OperationType::fetchList, OperationSource::local, QString()), -1, -1);
    // The scan's records stand unless something was written since they were read: the change
    // intake's writes meanwhile are seen either way.
    FileDBStore::MarkedRecords read;
    std::optional<ChangeMark> scanMark;
    if (scanRecords_) {
        scanMark = scanRecords_->mark;
        read = co_await store()->currentRecords(std::move(*scanRecords_));
    } else {
        read = co_await store()->getAllMarked();
    }
    scanRecords_.reset();
    // The facts by position hold for the scan's own records only.
    if (read.mark != scanMark || facts_.size() != read.records.size()) facts_.clear();
    abortIfCancelled();
    SyncRecords& records = read.records;
    ALog(QStringLiteral("cloud list size:%1").arg(cloudEntries.size()));
    ALog(QStringLiteral("local list size:%1").arg(records.size()));
    *listing_ = CloudListing();
    Work work;
    co_await classifyCloud(cloudEntries, records, work);
    listener()->onScanFiles(4);
    classifyRecords(records, work);
    listener()->onScanFiles(5);
    const int total = work.handledPairs + work.recordCount;
    if (total > 0) listener()->onAddTasks(total);
    ALog(QStringLiteral("本地需要移动的数量:%1").arg(work.localMoves.size()));
    ALog(QStringLiteral("云盘需要移动的数量:%1").arg(work.cloudMoves.size()));
    ALog(QStringLiteral("本地需要删除的数量:  %1").arg(work.localDeletes.size()));
    ALog(QStringLiteral("云盘需要删除的数量:%1").arg(work.cloudDeletes.size()));
    ALog(QStringLiteral("totalSize:%1").arg(total));

    sortByDepth(work.cloudDeletes, [](const CloudTaskEntry& e) { return e.depth; }, true);
    sortByDepth(work.localDeletes, [](const SyncRecord& r) { return countPathSegments(pathOfRecord(r)); }, true);

    ALog(QStringLiteral("localDeleteTasks==================="));
    if (!work.cloudDeletes.empty()) checkSyncFolder("the first delete phase");
    for (const CloudTaskEntry& entry : work.cloudDeletes) {
        abortIfCancelled();
        co_await runCloudTask(entry.serverId);
        listener()->onTaskCompleted();
    }
    ALog(QStringLiteral("cloudDeletedTasks==================="));
    if (!work.localDeletes.empty()) checkSyncFolder("the first delete phase");
    for (const SyncRecord& record : work.localDeletes) {
        abortIfCancelled();
        co_await runLocalTask(record);
        listener()->onTaskCompleted();
    }

    co_await runMoves(work.cloudMoves, false, work);
    co_await runMoves(work.localMoves, true, work);

    ALog(QStringLiteral("fromCloudTasks ==================="));
    // A cancel is honoured before the phase sorts its list, which may hold every cloud entry.
    abortIfCancelled();
    sortByDepth(work.fromCloud, [](const CloudTaskEntry& e) { return e.depth; }, false);
    for (const CloudTaskEntry& entry : work.fromCloud) {
        abortIfCancelled();
        co_await runCloudTask(entry.serverId);
        listener()->onTaskCompleted();
    }

    ALog(QStringLiteral("fromLocals ==================="));
    // And before this phase reads and sifts every record again.
    abortIfCancelled();
    // The classification's records (and their facts) stand unless a phase or the change
    // intake wrote since.
    const ChangeMark classified = read.mark;
    read = co_await store()->currentRecords(std::move(read));
    if (read.mark != classified) facts_.clear();
    SyncRecords fromLocal;
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        const SyncRecord& record = read.records[i];
        const RecordFacts facts = factsAt(record, i);
        if (facts.filtered()) continue;
        if (record.serverId && !record.serverId->isEmpty() && listing_->contains(*record.serverId)) continue;
        if (record.serverId && illegalIds_.contains(*record.serverId)) continue;
        if (!facts.inRoots) continue;
        fromLocal.push_back(record);
    }
    sortByDepth(fromLocal, [](const SyncRecord& r) { return countPathSegments(pathOfRecord(r)); }, false);
    ALog(QStringLiteral("来自本地数据的数量:%1").arg(fromLocal.size()));
    for (const SyncRecord& record : fromLocal) {
        abortIfCancelled();
        co_await runLocalTask(record);
        listener()->onTaskCompleted();
    }
    ALog(QStringLiteral("copyCloudTasks ==================="));
    if (!failures_->entries().empty()) {
        QStringList named;
        for (const FailedEntry& failed : failures_->entries()) named << errorCodeName(failed.code) + QStringLiteral(" ") + logSafe(failed.path);
        ALog(QStringLiteral("FullSyncTask entries left alone: %1: ").arg(named.size()) + named.join(QStringLiteral(", ")), ALogMode::warning);
    }
}

QCoro::Task<> FullSyncTask::runMoves(QList<FileOperation> moves, bool local, Work& work) {
    // Only the moves that cannot be ordered (a cycle and what must follow it) are recovered;
    // the others still move, so one swap does not detach every moved item of the run.
    const file_type::MoveOrder order = file_type::orderFileMoves(moves);
    const QList<FileOperation> ordered = order.ordered;
    if (!order.unordered.isEmpty()) {
        if (local) {
            ALog(QStringLiteral("移动异常:云盘的移动"));
            co_await recoverLocalMoves(order.unordered, work);
        } else {
            ALog(QStringLiteral("移动异常:本地的移动"));
            co_await recoverCloudMoves(order.unordered);
        }
    }
    ALog(local ? QStringLiteral("sortLocalFileMoves===================") : QStringLiteral("sortCloudFileMoves==================="));
    for (const FileOperation& operation : ordered) {
        ALog((local ? QStringLiteral("本地移动:") : QStringLiteral("云盘移动:")) + operation.toString());
    }
    for (const FileOperation& operation : ordered) {
        if (!operation.serverId() || operation.serverId()->isEmpty()) continue;
        abortIfCancelled();
        co_await runCloudTask(*operation.serverId());
        listener()->onTaskCompleted();
    }
}

void FullSyncTask::indexServerIds(const SyncRecords& records) {
    firstById_.reset(records.size());
    nextById_.assign(records.size(), kNoRecord);
    listed_.assign(records.size(), false);
    // Each further record of an id joins the end of its chain, so the chain runs in list order.
    std::vector<std::size_t> lastById(records.size(), kNoRecord);
    const auto idAt = idAtOf(records);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::optional<QString>& id = records[i].serverId;
        if (!id || id->isEmpty()) continue;
        const std::size_t first = firstById_.insert(*id, i, idAt);
        if (first == i) {
            lastById[i] = i;
            continue;
        }
        nextById_[lastById[first]] = i;
        lastById[first] = i;
    }
}

QCoro::Task<> FullSyncTask::classifyCloud(const QList<CloudResult>& entries, const SyncRecords& records, Work& work) {
    indexServerIds(records);
    // Each entry's comparison with its one record, the common case, is made ahead for all entries
    // in slices beside each other; the ordered pass below takes the results in.
    std::vector<Compared> ahead(static_cast<std::size_t>(entries.size()));
    {
        Slices comparing;
        comparing.start(ahead.size(), [this, &ahead, &entries, &records](std::size_t begin, std::size_t end) {
            const auto entryAt = [&entries, begin](std::size_t i) -> const CloudResult& { return entries.at(static_cast<qsizetype>(begin + i)); };
            const auto idOf = [&entryAt](std::size_t i) {
                const std::optional<QString>& id = entryAt(i).serverId;
                return id ? QStringView(*id) : QStringView();
            };
            // The slice's ids are looked up together, so their reads of memory overlap.
            firstById_.findEach(end - begin, idOf, idAtOf(records), [&](std::size_t i, std::size_t first) {
                ahead[begin + i] = compareAhead(entryAt(i), first, records);
            });
        });
        QCoro::Task<> comparingDone = comparing.finished();
        co_await std::move(comparingDone);
    }
    // The entries listed (with an id, below a root) go to the listing together at the end, so
    // it shares the drive's list instead of copying every entry; nothing here reads it.
    std::vector<char> inListing(static_cast<std::size_t>(entries.size()), 0);
    std::vector<std::size_t> holders;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const CloudResult& entry = entries.at(k);
        bool handle = false;
        bool listed = false;
        for (const QString& root : localRoots()) {
            abortIfCancelled();
            if (!entry.path || !atOrBelow(*entry.path, root, QLatin1Char('\\'))) continue;
            if (entry.serverId) {
                inListing[static_cast<std::size_t>(k)] = 1;
                listed = true;
            }
            if (pathsEqual(entry.path, root)) {
                ALog(QStringLiteral("根目录不处理 跳过") + *entry.path);
                listener()->onSynced(*entry.path);
                continue;
            }
            handle = true;
            break;
        }
        if (!listed) continue;
        const QString& id = *entry.serverId;
        holders.clear();
        if (!id.isEmpty()) {
            const std::size_t first = ahead[static_cast<std::size_t>(k)].firstHolder;
            for (std::size_t at = first; at != kNoRecord; at = nextById_[at]) {
                holders.push_back(at);
                listed_[at] = true;
            }
        }
        if (!handle) continue;
        if (holders.size() > 1) {
            const bool anyPath = std::any_of(holders.begin(), holders.end(), [&](std::size_t at) { return records[at].path.has_value(); });
            std::vector<std::int64_t> surplus;
            for (const std::size_t at : holders) {
                if (!records[at].path) surplus.push_back(records[at].id);
            }
            if (!anyPath && !surplus.empty()) surplus.erase(surplus.begin());
            for (auto it = surplus.rbegin(); it != surplus.rend(); ++it) {
                ALog(QStringLiteral("delete:%1").arg(*it));
                co_await store()->deleteById(*it);
            }
            const SyncRecords fresh = co_await store()->getByServerId(id);
            if (fresh.empty()) handlePair(entry, nullptr, kNoRecord, work, {});
            for (const SyncRecord& record : fresh) handlePair(entry, &record, kNoRecord, work, {});
            continue;
        }
        if (holders.empty()) handlePair(entry, nullptr, kNoRecord, work, {});
        else handlePair(entry, &records[holders.front()], holders.front(), work, std::move(ahead[static_cast<std::size_t>(k)]));
    }
    listing_->assign(entries, inListing);
}

FullSyncTask::Compared FullSyncTask::compareAhead(const CloudResult& entry, std::size_t at, const SyncRecords& records) const {
    Compared ahead;
    if (!entry.serverId || entry.serverId->isEmpty()) return ahead;
    ahead.firstHolder = at;
    if (at == kNoRecord || nextById_[at] != kNoRecord || at >= facts_.size() || !facts_[at].seen) return ahead;
    try {
        ahead.operation = compareOperation(&entry, &records[at], std::nullopt, stateSeen(records[at], *facts_[at].seen));
        ahead.made = true;
    } catch (...) {
        ahead.operation.reset();
    }
    return ahead;
}

void FullSyncTask::handlePair(const CloudResult& entry, const SyncRecord* record, std::size_t at, Work& work, Compared ahead) {
    // Without a record (no path) the pair counts as inside; a record of the read has the answer
    // among its facts, so the entry's path is checked only when the record's lies outside.
    const bool recordInside = !record || (at < facts_.size() ? facts_[at].inRoots : containerInSelectedDir(record->path));
    if (!recordInside && !containerInSelectedDir(entry.path)) {
        ALog(QStringLiteral("error path : ") + entry.path.value_or(QString()) + QStringLiteral(" ") + record->path.value_or(QString()));
        return;
    }
    ++work.handledPairs;
    std::optional<FileOperation> operation;
    if (ahead.made) operation = std::move(ahead.operation);
    else if (record) operation = compareOperation(&entry, record, std::nullopt, localStateOf(*record, at));
    if (!operation) {
        work.fromCloud.push_back(CloudTaskEntry::of(entry));
    } else if (operation->operationType() == OperationType::delete_) {
        work.cloudDeletes.push_back(CloudTaskEntry::of(entry));
    } else if (operation->operationType() == OperationType::move) {
        if (operation->source() == OperationSource::cloud) work.cloudMoves.push_back(*operation);
        else work.localMoves.push_back(*operation);
    }
}

void FullSyncTask::classifyRecords(const SyncRecords& records, Work& work) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SyncRecord& record = records[i];
        abortIfCancelled();
        // The id of a record the cloud listed (indexed by classifyCloud).
        if (listed_[i]) continue;
        if (record.serverId && illegalIds_.contains(*record.serverId)) continue;
        const RecordFacts facts = factsAt(record, i);
        if (facts.filtered()) continue;
        if (!facts.inRoots) continue;
        ++work.recordCount;
        if (facts.isRoot) continue;
        if (compareOperation(nullptr, &record, OperationType::delete_, localStateOf(record, i))) work.localDeletes.push_back(record);
    }
}

LocalItemState FullSyncTask::localStateOf(const SyncRecord& record, std::size_t at) {
    const EntryInfo* seen = at < facts_.size() ? facts_[at].seen : nullptr;
    if (!seen && record.path) seen = scannedInfo(*record.path);
    if (!seen) return readLocalState(record);
    return stateSeen(record, *seen);
}

QCoro::Task<> FullSyncTask::runCloudTask(QString serverId) {
    if (serverId.isEmpty()) co_return;
    CloudResult entry;
    entry.serverId = serverId;
    const std::optional<CloudResult> listed = listing_->find(serverId);
    const QString path = listed ? listed->path.value_or(QString()) : QString();
    co_await runEntryTask(PathCloudResult::createTask(entry, context()), path);
}

QCoro::Task<> FullSyncTask::runLocalTask(SyncRecord record) {
    const QString path = pathOfRecord(record);
    co_await runEntryTask(FileSyncDataExt::createTask(record, context()), path);
}

QCoro::Task<> FullSyncTask::runEntryTask(std::shared_ptr<SingleSyncTask> task, QString path) {
    if (!path.isEmpty() && failures_->covers(path)) {
        ALog(QStringLiteral("FullSyncTask passes over ") + logSafe(path) + QStringLiteral(": it lies at or below an entry left alone"));
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await task->run();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    const std::optional<ErrorCode> code = entryFailureCode(failure);
    if (!code || cancelled_) std::rethrow_exception(failure);
    std::optional<QString> failedPath = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    try {
        std::rethrow_exception(failure);
    } catch (const SyncException& failed) {
        if (!failedPath) failedPath = failed.path();
    } catch (...) {
    }
    ALog(QStringLiteral("FullSyncTask entry failed, the run goes on: ") + logSafe(failedPath.value_or(QStringLiteral("null"))) +
             QStringLiteral(" ") + logSafe(errorText(failure)),
         ALogMode::warning);
    failures_->onSkipped(*code, failedPath);
    // A failure at one entry may be the sync folder going away: that ends the run.
    checkSyncFolder("an entry's failure");
}

}  // namespace iw::file_sync
