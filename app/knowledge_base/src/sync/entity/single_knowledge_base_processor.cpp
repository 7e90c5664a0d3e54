/*
 * Reconciles one knowledge base between the local store and the server. compareData weighs the two
 * records and returns a CompareResult, and the methods that share the result names carry out the
 * uploads, downloads and deletes. Changes are found by comparing each side's MD5 with the one
 * stored at the last sync. Two different records with the same uniqueAttribute count as a conflict
 * and are merged into one, which is checked before and after an upload and before a download.
 * Server deletes run ahead of the local ones, so a failed request leaves the local row in place
 * for another sync.
 */
#include "knowledge_base/sync/entity/single_knowledge_base_processor.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/entity/single_entity_sync_executor.h"

#include "sync_base/utils/sync_errors.h"

#include <QDateTime>

#include <map>
#include <set>

namespace iw::knowledge_base {
namespace {

using db::KnowledgeRecordState;

// Used only by serverEntriesOf, which follows the page count in the answers. At this size 1200
// entries come in three pages.
constexpr qint64 kPageSize = 500;

void logBase(const QString& text) { logd(QStringLiteral("KnowledgeBaseSync: ") + text); }

// Equal times go to the server.
bool localIsLater(const db::KnowledgeBaseData& local, const QueryAllSummaryGroupsResponseSummaryDOList& server) {
    // A missing server time is read as 0 milliseconds, so it loses to a later local time.
    return local.lastModifiedTime > fromServerMilliseconds(server.lastModifiedTime.value_or(0));
}

// Another page only while the answer says there is one (a missing value counts as 0).
bool hasNextPage(const QueryAllSummariesResponse& page) {
    // Page 2 of 3 goes on and page 3 of 3 stops. An answer without paging data stops too, which is
    // what ends the open loop in serverEntriesOf.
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
        // Entries without an id are skipped, and an id that turns up on two pages is kept once, in
        // its later form. The map's size is therefore a count of distinct ids, which syncEntriesOf
        // relies on.
        for (const SummaryEntity& entry : answer.summaryDOList.value_or(std::vector<SummaryEntity>()))
            if (entry.id) entries.insert_or_assign(*entry.id, entry);
        if (!hasNextPage(answer)) break;
    }
    co_return entries;
}

QString timeText(TimePoint time) { return QDateTime::fromMSecsSinceEpoch(toServerMilliseconds(time)).toString(Qt::ISODateWithMs); }

// The cloud's answer to an update or delete of a base id it does not hold.
bool isGoneOnServer(const sync_base::SyncHttpException& error) { return error.serverErrorCode() == QStringLiteral("E0600"); }

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
UpdateSummaryGroupRequestBody updateBodyOf(const db::KnowledgeBaseData& base) {
    UpdateSummaryGroupRequestBody body;
    body.id = base.serviceId;
    body.uniqueIdentifier = base.uniqueAttribute;
    body.name = base.name;
    body.description = base.description;
    body.md5Hash = base.dataMD5;
    body.lastModifiedTime = toServerMilliseconds(base.lastModifiedTime);
    return body;
}

}  // namespace

// entryProcessor is a factory and not a processor: syncEntriesOf calls it anew for each entry it
// hands to an executor.
SingleKnowledgeBaseProcessor::SingleKnowledgeBaseProcessor(std::shared_ptr<LocalRepository> localRepository,
                                                           std::shared_ptr<NetRepository> netRepository, EntryProcessorFactory entryProcessor)
    : localRepository_(std::move(localRepository)), netRepository_(std::move(netRepository)), entryProcessor_(std::move(entryProcessor)) {}

// The checks run from missing records to hashes, and each one relies on those above it having
// returned. The method does more than compare: it can reset the local record for a new upload, and
// for a deleted base it syncs the entries before it decides.
QCoro::Task<CompareResult> SingleKnowledgeBaseProcessor::compareData(std::optional<db::KnowledgeBaseData> local,
                                                                     std::optional<QueryAllSummaryGroupsResponseSummaryDOList> server) {
    if (!local) co_return server ? CompareResult::localAdd : CompareResult::noChange;
    const bool deleted = local->state == KnowledgeRecordState::deleted;
    // Without a positive server id the server argument is not looked at: a deleted record is
    // dropped locally, and another one is uploaded.
    if (!local->serviceId || *local->serviceId <= 0) co_return deleted ? CompareResult::localDelete : CompareResult::cloudAdd;
    if (!server) {
        // The record has a server id but the server has no such base. A modified record is
        // uploaded anew in any case; an unmodified or deleted one only if entries are still stored
        // under its attribute, else it is removed here.
        if (local->state != KnowledgeRecordState::modified) {
            QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getSummariesByGroupUniqueAttribute(local->uniqueAttribute);
            if ((co_await std::move(reading)).empty()) co_return CompareResult::localDelete;
            logBase(QStringLiteral("服务器上删除了，本地该库下有数据已经同步过"));
        }
        // The reset has to be stored before cloudAdd is returned, because cloudAdd reads the row
        // again by id and does not use the record compared here.
        QCoro::Task<std::optional<db::KnowledgeBaseData>> resetting = localRepository_->updateSummaryGroupToAdd(*local);
        const std::optional<db::KnowledgeBaseData> reset = co_await std::move(resetting);
        if (local->state == KnowledgeRecordState::modified) logBase(QStringLiteral("服务器上删除了，本地修改过 ") + syncLogText(reset));
        co_return CompareResult::cloudAdd;
    }
    // The last synced hash is the common base of both sides. With "a" stored, local "b" and server
    // "a" give cloudUpdate, while local "a" and server "c" give localUpdate. When both differ from
    // "a", the later time wins, even if the two new hashes are equal. A missing hash counts as an
    // empty one.
    const QString lastSync = local->lastSyncDataMD5.value_or(QString());
    const bool localChanged = local->dataMD5 != lastSync;
    const bool serverChanged = server->md5Hash.value_or(QString()) != lastSync;
    if (localChanged && serverChanged) co_return localIsLater(*local, *server) ? CompareResult::cloudUpdate : CompareResult::localUpdate;
    if (localChanged) co_return CompareResult::cloudUpdate;
    if (serverChanged) co_return CompareResult::localUpdate;
    // A deletion is weighed only when neither hash has moved. A deleted base whose server copy
    // alone changed has already left as localUpdate, so the server's change wins over the delete.
    if (!deleted) co_return CompareResult::noChange;
    // The entries are synced before the local ones are read below, so that the read sees what the
    // sync removed or kept.
    QCoro::Task<bool> syncing = syncEntriesOf(*local);
    const bool serverHoldsOthers = co_await std::move(syncing);
    QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getSummariesByGroupUniqueAttribute(local->uniqueAttribute);
    // An entry added to the base on the server that this device never had keeps the base too:
    // deleting the base would leave that entry in a base that is nowhere.
    if ((co_await std::move(reading)).empty() && !serverHoldsOthers) co_return CompareResult::cloudDelete;
    logBase(QStringLiteral("本地该库下有数据需要保留"));
    co_return CompareResult::cloudUpdate;
}

// Syncs the entries that have a server id and tells whether the server holds entries that no local
// one stands for. The server list is fetched once, before the loop, so the answer describes that
// moment; cloudDelete fetches again before it deletes.
QCoro::Task<bool> SingleKnowledgeBaseProcessor::syncEntriesOf(db::KnowledgeBaseData base) {
    QCoro::Task<std::map<qint64, SummaryEntity>> fetching = serverEntriesOf(netRepository_, base.uniqueAttribute);
    const std::map<qint64, SummaryEntity> serverEntries = co_await std::move(fetching);
    QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getSummariesByGroupUniqueAttribute(base.uniqueAttribute);
    const std::vector<db::KnowledgeData> entries = co_await std::move(reading);
    // A set, so that two local entries with the same server id count once. With server ids 1, 2
    // and 3 and local entries for 1 and 2, the sizes are 3 and 2 and the result is true.
    std::set<qint64> named;  // server entries a local entry stands for
    for (const db::KnowledgeData& entry : entries) {
        // Entries without a positive server id have no server record to be matched with, so they
        // are passed over here. They still count as content when compareData reads the local
        // entries afterwards.
        if (!entry.serviceId || *entry.serviceId < 1) continue;
        const auto found = serverEntries.find(*entry.serviceId);
        if (found != serverEntries.end()) named.insert(found->first);
        // An id the server no longer lists is passed on as an empty server side, and the executor
        // still runs for that entry.
        std::optional<SummaryEntity> server = found == serverEntries.end() ? std::nullopt : std::optional<SummaryEntity>(found->second);
        SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity> executor(entryProcessor_());
        QCoro::Task<> executing = executor.execute(entry, std::move(server));
        co_await std::move(executing);
    }
    co_return serverEntries.size() > named.size();
}

// When both records have a server id, those ids decide alone, whatever the row ids are. Otherwise
// two records count as the same only if their row ids match and neither has a server id.
bool SingleKnowledgeBaseProcessor::_isDifferentKnowledgeBase(const db::KnowledgeBaseData& a, const db::KnowledgeBaseData& b) {
    if (hasServerId(a.serviceId) && hasServerId(b.serviceId)) return *a.serviceId != *b.serviceId;
    return a.id != b.id || hasServerId(a.serviceId) || hasServerId(b.serviceId);
}

// Both records are local rows here, so the result names do not mean what they say: keepLocal keeps
// inHand and keepServer keeps other. If both are deleted, the first check wins and inHand is kept.
ConflictResolution SingleKnowledgeBaseProcessor::_decideKnowledgeBaseMerge(const db::KnowledgeBaseData& inHand, const db::KnowledgeBaseData& other) {
    if (other.state == KnowledgeRecordState::deleted) {
        logBase(QStringLiteral("现有数据是软删除状态，直接删除"));
        return ConflictResolution::keepLocal;
    }
    if (inHand.state == KnowledgeRecordState::deleted) {
        logBase(QStringLiteral("新数据是软删除状态，保留现有数据"));
        return ConflictResolution::keepServer;
    }
    // Strictly later, so equal times keep the other record.
    const bool keepInHand = inHand.lastModifiedTime > other.lastModifiedTime;
    const db::KnowledgeBaseData& kept = keepInHand ? inHand : other;
    const db::KnowledgeBaseData& dropped = keepInHand ? other : inHand;
    logBase(QStringLiteral("合并知识库: 保留 ") + kept.name + QStringLiteral(" (最后修改: ") + timeText(kept.lastModifiedTime) +
            QStringLiteral("), 删除 ") + dropped.name + QStringLiteral(" (最后修改: ") + timeText(dropped.lastModifiedTime) + u')');
    return keepInHand ? ConflictResolution::keepLocal : ConflictResolution::keepServer;
}

// Unlike in _decideKnowledgeBaseMerge, keepLocal and keepServer are meant literally here. A
// locally deleted record gives way to the server's, whatever the times.
ConflictResolution SingleKnowledgeBaseProcessor::_decideKnowledgeBaseMergeFromServer(const db::KnowledgeBaseData& local,
                                                                                     const QueryAllSummaryGroupsResponseSummaryDOList& server) {
    if (local.state == KnowledgeRecordState::deleted) {
        logBase(QStringLiteral("本地数据是软删除状态，直接删除"));
        return ConflictResolution::keepServer;
    }
    const qint64 serverTime = server.lastModifiedTime.value_or(0);
    // Converted to milliseconds so that both times are compared in the server's unit.
    const qint64 localTime = toServerMilliseconds(local.lastModifiedTime);
    bool keepServer = serverTime > localTime;
    // Two server copies of one base held by two devices: each device keeps the lower id, so both
    // keep the same copy instead of deleting each other's.
    if (serverTime == localTime && hasServerId(local.serviceId) && server.id && *server.id > 0) keepServer = *server.id < *local.serviceId;
    const QString serverText = server.name.value_or(QString()) + QStringLiteral(" (最后修改: ") + QString::number(serverTime) + u')';
    const QString localText = local.name + QStringLiteral(" (最后修改: ") + timeText(local.lastModifiedTime) + u')';
    if (keepServer) logBase(QStringLiteral("合并知识库: 保留服务器数据 ") + serverText + QStringLiteral(", 删除本地数据 ") + localText);
    else logBase(QStringLiteral("合并知识库: 保留本地数据 ") + localText + QStringLiteral(", 删除服务器数据 ") + serverText);
    return keepServer ? ConflictResolution::keepServer : ConflictResolution::keepLocal;
}

// Gives the other local record that has the same attribute, or nothing. An empty attribute
// identifies no base, so it is never looked up.
QCoro::Task<std::optional<db::KnowledgeBaseData>> SingleKnowledgeBaseProcessor::_checkKnowledgeBaseConflict(db::KnowledgeBaseData base) {
    if (base.uniqueAttribute.isEmpty()) {
        logBase(QStringLiteral("知识库没有唯一标识，无法检查冲突"));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> reading = localRepository_->getSummaryGroupByUniqueIdentifier(base.uniqueAttribute);
    const std::optional<db::KnowledgeBaseData> found = co_await std::move(reading);
    // The lookup by attribute can return the very record being checked, so a hit counts only if it
    // is a different base.
    if (!found || !_isDifferentKnowledgeBase(base, *found)) co_return std::nullopt;
    logBase(QStringLiteral("发现冲突知识库: ") + found->name + QStringLiteral(" (uniqueAttribute: ") + found->uniqueAttribute + u')');
    co_return found;
}

// The server copy goes first. If that request throws, the local row and its server id remain, so a
// later sync can still address the copy.
QCoro::Task<> SingleKnowledgeBaseProcessor::_deleteConflictKnowledgeBase(db::KnowledgeBaseData other) {
    if (hasServerId(other.serviceId)) {
        logBase(QStringLiteral("删除服务器冲突知识库: ") + other.name + QStringLiteral(" (serviceId: ") + QString::number(*other.serviceId) + u')');
        QCoro::Task<> deleting = deleteOnServer(*other.serviceId);
        co_await std::move(deleting);
    }
    logBase(QStringLiteral("删除本地冲突知识库: ") + other.name);
    QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledgeBase(other.id);
    co_await std::move(removing);
}

// Runs once an upload has been tried. The loser may be the record just uploaded, which is why its
// server copy is removed as well when it has an id.
QCoro::Task<> SingleKnowledgeBaseProcessor::_resolveKnowledgeBaseConflictAfterUpload(db::KnowledgeBaseData inHand, db::KnowledgeBaseData other) {
    const ConflictResolution decision = _decideKnowledgeBaseMerge(inHand, other);
    logBase(QStringLiteral("上传后冲突解决决策: ") + logText(decision));
    // The reference points into the by-value parameters, which live in the coroutine frame, so it
    // stays valid across the awaits below.
    const db::KnowledgeBaseData& loser = decision == ConflictResolution::keepLocal ? other : inHand;
    if (hasServerId(loser.serviceId)) {
        logBase(QStringLiteral("删除服务器知识库: ") + loser.name + QStringLiteral(" (serviceId: ") + QString::number(*loser.serviceId) + u')');
        QCoro::Task<> deleting = deleteOnServer(*loser.serviceId);
        co_await std::move(deleting);
    }
    logBase(QStringLiteral("删除本地知识库: ") + loser.name);
    QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledgeBase(loser.id);
    co_await std::move(removing);
}

// A base the server no longer holds is already deleted there: that answer ends the delete, not
// the sync (else every later sync sends the same delete again and never finishes).
QCoro::Task<> SingleKnowledgeBaseProcessor::deleteOnServer(qint64 serverId) {
    try {
        QCoro::Task<ModifyResponse> deleting = netRepository_->deleteSummaryGroup(serverId);
        co_await std::move(deleting);
    } catch (const sync_base::SyncHttpException& error) {
        // Other errors pass through to the caller, which then does not reach its local delete.
        if (!isGoneOnServer(error)) throw;
        logBase(QStringLiteral("服务器上已无该知识库: ") + QString::number(serverId));
    }
}

// Fetches the row as it is stored now, since the caller's copy may be older than a reset written
// by compareData. A missing row throws, so callers can use the result without a check.
QCoro::Task<db::KnowledgeBaseData> SingleKnowledgeBaseProcessor::readAgain(std::int64_t id) {
    QCoro::Task<std::optional<db::KnowledgeBaseData>> reading = localRepository_->getSummaryGroupById(id);
    std::optional<db::KnowledgeBaseData> base = co_await std::move(reading);
    if (!base) throw sync_base::SyncException(sync_base::ErrorCode::UNKNOWN, QStringLiteral("the knowledge base is gone"));
    co_return std::move(*base);
}

// Uploads a base as new in a fixed order: settle a conflict, send, store the server id, then check
// for a conflict again. It returns early when the merge leaves nothing to upload.
QCoro::Task<> SingleKnowledgeBaseProcessor::cloudAdd(db::KnowledgeBaseData local) {
    QCoro::Task<db::KnowledgeBaseData> reading = readAgain(local.id);
    db::KnowledgeBaseData base = co_await std::move(reading);
    QCoro::Task<std::optional<db::KnowledgeBaseData>> checking = _checkKnowledgeBaseConflict(base);
    if (const std::optional<db::KnowledgeBaseData> other = co_await std::move(checking)) {
        logBase(QStringLiteral("上传前发现冲突知识库，执行融合处理: ") + other->name);
        // keepServer stands for the other local record here, so the base in hand is removed and
        // nothing is sent.
        if (_decideKnowledgeBaseMerge(base, *other) == ConflictResolution::keepServer) {
            logBase(QStringLiteral("选择保留冲突数据，删除本地数据: ") + base.name);
            QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledgeBase(base.id);
            co_await std::move(removing);
            co_return;
        }
        logBase(QStringLiteral("选择保留本地数据，删除冲突数据: ") + other->name);
        // A soft-deleted record that still has a server id lends that id to the base in hand, in
        // place of a server delete followed by an add. If row 7 meets deleted row 4 with server id
        // 31, row 7 is given 31 and no request goes out.
        if (other->state == KnowledgeRecordState::deleted && hasServerId(other->serviceId)) {
            logBase(QStringLiteral("冲突数据是软删除状态，更新本地数据使用其serviceId: ") + base.name + QStringLiteral(" -> serviceId: ") +
                    QString::number(*other->serviceId));
            QCoro::Task<std::int64_t> adopting = localRepository_->updateKnowledgeBaseState(base.id, other->serviceId, std::optional<QString>(base.dataMD5));
            co_await std::move(adopting);
            co_return;
        }
        // Clears the losing record on both sides before the add request below is sent.
        QCoro::Task<> removing = _deleteConflictKnowledgeBase(*other);
        co_await std::move(removing);
    }
    logBase(QStringLiteral("新增知识库到服务器: ") + base.name);
    QCoro::Task<AddResponse> adding =
        netRepository_->addSummaryGroup(base.dataMD5, base.name, base.uniqueAttribute, toServerMilliseconds(base.creationTime), base.description,
                                        toServerMilliseconds(base.lastModifiedTime));
    const AddResponse answer = co_await std::move(adding);
    // An answer with no id, or one below 1, means no usable server copy. If a conflicting record
    // can now be found, the merge settles it; otherwise the sync of this base fails with an
    // exception.
    if (!answer.id || *answer.id < 1) {
        QCoro::Task<std::optional<db::KnowledgeBaseData>> again = _checkKnowledgeBaseConflict(base);
        const std::optional<db::KnowledgeBaseData> other = co_await std::move(again);
        if (!other) throw sync_base::SyncException(sync_base::ErrorCode::UNKNOWN, QStringLiteral("the upload answer holds no id"));
        logBase(QStringLiteral("上传失败后检查到冲突，执行融合处理: ") + other->name);
        QCoro::Task<> resolving = _resolveKnowledgeBaseConflictAfterUpload(base, *other);
        co_await std::move(resolving);
        co_return;
    }
    // The new id is written before the row is read again, so that the second check compares server
    // ids and a lost merge can delete the copy just uploaded.
    QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeBaseState(base.id, answer.id, std::optional<QString>(base.dataMD5));
    co_await std::move(writing);
    QCoro::Task<db::KnowledgeBaseData> rereading = readAgain(base.id);
    const db::KnowledgeBaseData uploaded = co_await std::move(rereading);
    // Checked again because a record with the same attribute may have been stored while the upload
    // was awaited.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> after = _checkKnowledgeBaseConflict(uploaded);
    if (const std::optional<db::KnowledgeBaseData> other = co_await std::move(after)) {
        logBase(QStringLiteral("上传后检查到冲突，执行融合处理: ") + other->name);
        QCoro::Task<> resolving = _resolveKnowledgeBaseConflictAfterUpload(uploaded, *other);
        co_await std::move(resolving);
    }
}

QCoro::Task<> SingleKnowledgeBaseProcessor::cloudUpdate(db::KnowledgeBaseData local) {
    QCoro::Task<db::KnowledgeBaseData> reading = readAgain(local.id);
    // The request body and the hash stored afterwards both come from this one reading.
    const db::KnowledgeBaseData base = co_await std::move(reading);
    logBase(QStringLiteral("更新服务器知识库: ") + base.name);
    // co_await is not allowed inside a catch handler, so the handler only sets this flag and the
    // follow-up work waits until the try block is left.
    bool gone = false;
    try {
        QCoro::Task<UpdateSummaryGroupResponse> updating = netRepository_->updateSummaryGroup(updateBodyOf(base));
        co_await std::move(updating);
    } catch (const sync_base::SyncHttpException& error) {
        if (!isGoneOnServer(error)) throw;
        gone = true;
    }
    if (gone) {
        // Deleted on the server meanwhile: the base goes by the rules for a vanished server record
        // (uploaded anew when modified or still holding entries, else removed here).
        logBase(QStringLiteral("服务器上已无该知识库: ") + base.name);
        QCoro::Task<> following = followServerDelete(base);
        co_await std::move(following);
        co_return;
    }
    // The hash is that of the record that was sent. An edit made during the request is therefore
    // not taken for one the server already has.
    QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeBaseState(base.id, {}, std::optional<QString>(base.dataMD5));
    co_await std::move(writing);
    logBase(QStringLiteral("知识库更新成功: ") + base.name);
}

// With an empty server side and a local record present, compareData can return only cloudAdd or
// localDelete, so the two branches cover its results. Neither of them leads back to cloudUpdate,
// which keeps the chain from going round.
QCoro::Task<> SingleKnowledgeBaseProcessor::followServerDelete(db::KnowledgeBaseData base) {
    QCoro::Task<CompareResult> comparing = compareData(base, std::nullopt);
    const CompareResult decision = co_await std::move(comparing);
    if (decision == CompareResult::cloudAdd) {
        QCoro::Task<> adding = cloudAdd(base);
        co_await std::move(adding);
    } else if (decision == CompareResult::localDelete) {
        QCoro::Task<> removing = localDelete(base);
        co_await std::move(removing);
    }
}

QCoro::Task<> SingleKnowledgeBaseProcessor::cloudDelete(db::KnowledgeBaseData local) {
    // A base without a server id skips the whole server part and is only removed locally.
    if (local.serviceId) {
        // An entry added to the base on the server since its entries were compared keeps the
        // base: the delete goes out only while the server holds none in it.
        QCoro::Task<std::map<qint64, SummaryEntity>> fetching = serverEntriesOf(netRepository_, local.uniqueAttribute);
        if (!(co_await std::move(fetching)).empty()) {
            logBase(QStringLiteral("删除前服务器该库下有新数据，保留知识库: ") + local.name);
            QCoro::Task<> keeping = cloudUpdate(local);
            co_await std::move(keeping);
            co_return;
        }
        logBase(QStringLiteral("删除服务器知识库: ") + local.name);
        // Has to succeed, or find the base already gone, before the local row is removed. Another
        // error leaves the row, so the delete can be tried again.
        QCoro::Task<> deleting = deleteOnServer(*local.serviceId);
        co_await std::move(deleting);
    }
    logBase(QStringLiteral("删除本地知识库: ") + local.name);
    QCoro::Task<> removing = localDelete(local);
    co_await std::move(removing);
}

// Touches the local store only; cloudDelete uses it as its last step.
QCoro::Task<> SingleKnowledgeBaseProcessor::localDelete(db::KnowledgeBaseData local) {
    logBase(QStringLiteral("开始删除本地知识库: ") + local.name);
    QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledgeBase(local.id);
    co_await std::move(removing);
    logBase(QStringLiteral("本地知识库删除成功: ") + local.name);
}

// compareData chooses this only when a local record with a server id faces a server record, so
// there is no search for a conflicting base as in localAdd.
QCoro::Task<> SingleKnowledgeBaseProcessor::localUpdate(QueryAllSummaryGroupsResponseSummaryDOList server) {
    logBase(QStringLiteral("开始保存知识库: ") + server.name.value_or(QString()));
    QCoro::Task<> storing = localRepository_->createOrUpdateSummaryGroup(server);
    co_await std::move(storing);
    logBase(QStringLiteral("知识库保存成功: ") + server.name.value_or(QString()));
}

// Stores a server base that has no local counterpart by id. A local record with the same attribute
// may still exist, and the merge then decides which one stays; if the local one does, the server
// record is not stored.
QCoro::Task<> SingleKnowledgeBaseProcessor::localAdd(QueryAllSummaryGroupsResponseSummaryDOList server) {
    const QString name = server.name.value_or(QString());
    logBase(QStringLiteral("开始下载知识库: ") + name);
    const QString attribute = server.uniqueIdentifier.value_or(QString());
    std::optional<db::KnowledgeBaseData> local;
    if (!attribute.isEmpty()) {  // an empty attribute never conflicts
        QCoro::Task<std::optional<db::KnowledgeBaseData>> reading = localRepository_->getSummaryGroupByUniqueIdentifier(attribute);
        local = co_await std::move(reading);
    }
    if (local) {
        logBase(QStringLiteral("发现本地冲突知识库，执行融合处理: ") + local->name);
        if (_decideKnowledgeBaseMergeFromServer(*local, server) == ConflictResolution::keepLocal) {
            logBase(QStringLiteral("保留本地数据，删除服务器数据: ") + name);
            // A local record without a server id takes over the server copy's id, so that copy is
            // kept and not deleted. Only a local record with an id of its own makes the server
            // copy surplus.
            if (!hasServerId(local->serviceId)) {
                logBase(QStringLiteral("本地数据没有serviceId，直接更新: ") + local->name + QStringLiteral(" -> serviceId: ") +
                        QString::number(server.id.value_or(0)));
                QCoro::Task<std::int64_t> adopting = localRepository_->updateKnowledgeBaseState(local->id, server.id, std::optional<QString>(local->dataMD5));
                co_await std::move(adopting);
            } else if (server.id && *server.id >= 1) {
                QCoro::Task<> deleting = deleteOnServer(*server.id);
                co_await std::move(deleting);
            }
            co_return;
        }
        logBase(QStringLiteral("保留服务器数据，删除本地数据: ") + local->name);
        // The local record's own server copy goes first, then its row, and the download is stored
        // last. An error on the server therefore leaves the old row untouched, and the new record
        // does not meet a row with the same attribute.
        if (hasServerId(local->serviceId)) {
            QCoro::Task<> deleting = deleteOnServer(*local->serviceId);
            co_await std::move(deleting);
        }
        QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledgeBase(local->id);
        co_await std::move(removing);
    }
    QCoro::Task<> storing = localRepository_->createOrUpdateSummaryGroup(server);
    co_await std::move(storing);
    logBase(QStringLiteral("知识库下载成功: ") + name);
}

QCoro::Task<> SingleKnowledgeBaseProcessor::noChange(std::optional<db::KnowledgeBaseData> local, std::optional<QueryAllSummaryGroupsResponseSummaryDOList>) {
    // A record that is already normal and synced needs no write. Others do, for example one marked
    // modified whose hash equals the last synced one, which compareData reports as unchanged.
    if (!local || (local->state == KnowledgeRecordState::normal && local->syncState == db::KnowledgeSyncStatus::synced)) co_return;
    QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeBaseState(local->id);
    co_await std::move(writing);
}

}  // namespace iw::knowledge_base
