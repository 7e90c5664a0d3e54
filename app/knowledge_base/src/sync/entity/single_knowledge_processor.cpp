/*
 * Brings one knowledge entry into agreement between the local database and the server, along with
 * its handwriting file. compareData comes first: it runs the file step, picks a CompareResult from
 * states, digests and times, and keeps the compared row in compared_, which localUpdate later
 * turns into a write guard. The other public steps carry out such a result: they write the row,
 * call the server, or remove the entry on one or both sides. Adding in either direction also looks
 * for another row with the same unique identifier and keeps one of the two. Rows can be edited
 * while a request runs, so writes made after a request are conditional where that matters and fall
 * back to recording the sync digest alone.
 */
#include "knowledge_base/sync/entity/single_knowledge_processor.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/entity/single_entity_sync_executor.h"

#include "core/clock.h"
#include "lib_base/database/knowledge_pages.h"
#include "sync_base/utils/sync_errors.h"

#include <QFile>
#include <QFileInfo>

namespace iw::knowledge_base {
namespace {

using db::KnowledgeRecordState;
using sync_base::ErrorCode;
using sync_base::SyncException;

void logSync(const QString& text) { logd(QStringLiteral("KnowledgeSync: ") + text); }

QString textOf(const db::KnowledgeData& row) { return syncLogText(std::optional<db::KnowledgeData>(row)); }
QString textOf(const SummaryEntity& record) { return record.toString(); }

// A missing server time yields the given fallback, so callers never have to handle an empty value.
TimePoint serverTimeOr(const std::optional<qint64>& milliseconds, TimePoint otherwise) {
    return milliseconds ? fromServerMilliseconds(*milliseconds) : otherwise;
}

// Equal times go to the server.
bool localIsLater(const db::KnowledgeData& local, const SummaryEntity& server) {
    // A server record without a time counts as 0 milliseconds, so a local row with any later time
    // wins against it.
    return local.lastModifiedTime > fromServerMilliseconds(server.lastModifiedTime.value_or(0));
}

bool hasName(const std::optional<QString>& name) { return name && !name->isEmpty(); }

// Whether the server's record moved on since the row's last sync: its data, its handwriting.
bool changedSinceSync(const db::KnowledgeData& local, const SummaryEntity& server) {
    // A missing digest and an empty one compare equal. With "a1" stored at the last sync and "b2"
    // on the server this is true; with nothing on either side it is false.
    return local.lastSyncDataMD5.value_or(QString()) != server.md5Hash.value_or(QString());
}
bool handwritingChangedSinceSync(const db::KnowledgeData& local, const SummaryEntity& server) {
    return local.lastSyncHandwriteMD5.value_or(QString()) != server.handwriteMD5.value_or(QString());
}

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
SummaryStateChanges syncedChanges(const db::KnowledgeData& sent, std::optional<std::int64_t> serviceId) {
    // The digest comes from the row that was sent, not from whatever the database holds by now,
    // because that is the content the server has received.
    SummaryStateChanges changes{.state = KnowledgeRecordState::normal,
                                .syncState = db::KnowledgeSyncStatus::synced,
                                .lastSyncDataMD5 = std::optional<QString>(sent.dataMD5)};
    // Without an id the field stays unset, so an update of an existing record does not touch the
    // stored service id.
    if (serviceId) changes.serviceId = serviceId;
    return changes;
}
SummaryStateChanges syncedDigestOnly(std::optional<QString> digest, std::optional<std::int64_t> serviceId) {
    // State and sync state are left out on purpose: the row has been edited since, and marking it
    // normal here would hide that edit.
    SummaryStateChanges changes{.lastSyncDataMD5 = std::move(digest)};
    if (serviceId) changes.serviceId = serviceId;
    return changes;
}
SummaryStateChanges withoutHandwriting() {
    // The empty values are named rather than omitted, because an omitted field means "leave as it
    // is" in the other helpers here.
    return SummaryStateChanges{.commentHandwriteName = std::optional<QString>(),
                               .handwriteInnerName = std::optional<QString>(),
                               .handwriteMD5 = std::optional<QString>(),
                               .lastSyncHandwriteMD5 = std::optional<QString>()};
}
SummaryStateChanges mergedHandwriting(const QString& name, const QString& digest, bool modified) {
    SummaryStateChanges changes{.commentHandwriteName = std::optional<QString>(name), .handwriteMD5 = std::optional<QString>(digest)};
    // A row left out of this keeps its state; one that was never uploaded still goes up as an
    // addition.
    if (modified) changes.state = KnowledgeRecordState::modified;
    return changes;
}
SummaryStateChanges normalAndSynced() {
    return SummaryStateChanges{.state = KnowledgeRecordState::normal, .syncState = db::KnowledgeSyncStatus::synced};
}
// Captures the digest and state a row had when it was read. A guarded write changes nothing once
// the stored row has moved on from them, which callers notice by a result of 0.
RowGuard guardOf(const db::KnowledgeData& row) { return RowGuard{row.dataMD5, row.state}; }

// A copy of the file under a new handwriting name in the mark folder: the name and the copy's
// digest, or none when no copy could be made.
struct MarkCopy {
    QString name;
    QString path;
    QString md5;
};
// The path is taken by value because the coroutine may still need it after its caller's string is
// gone. The source file is left in place; removing it is up to the caller.
QCoro::Task<std::optional<MarkCopy>> copyUnderNewName(QString source) {
    const QString name = file_util::generateMarkFileName();
    const std::optional<QString> target = file_util::createKnowledgeMarkTempFile(name);
    // QFile::copy refuses to overwrite, so an existing file under the new name ends here as "no
    // copy" instead of being replaced.
    if (!target || !QFile::copy(source, *target) || !QFileInfo(*target).isFile()) co_return std::nullopt;
    QCoro::Task<QString> hashing = file_util::getMd5(*target);
    const QString md5 = co_await std::move(hashing);
    // An empty digest means the copy could not be hashed. It must not reach a row, where it would
    // compare equal to having no handwriting at all.
    if (md5.isEmpty()) co_return std::nullopt;
    co_return MarkCopy{name, *target, md5};
}

}  // namespace

SingleKnowledgeProcessor::SingleKnowledgeProcessor(std::shared_ptr<LocalRepository> localRepository,
                                                   std::shared_ptr<NetRepository> netRepository, std::shared_ptr<FileSync> fileSync)
    : localRepository_(std::move(localRepository)), netRepository_(std::move(netRepository)), fileSync_(std::move(fileSync)) {}

// Builds a row in memory for a server record that has no local row yet, so that the file step can
// run before anything is stored. The id of -1 marks that no database row stands behind it.
db::KnowledgeData SingleKnowledgeProcessor::provisionalRow(const SummaryEntity& server) {
    // Read once, so that a record lacking both times gets the same creation and modification time.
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
    // Both handwriting digests start from the server's value, so the row counts as unchanged
    // against the very record it was built from.
    row.lastSyncHandwriteMD5 = server.handwriteMD5;
    row.state = KnowledgeRecordState::normal;
    row.syncState = db::KnowledgeSyncStatus::synced;
    row.creationTime = serverTimeOr(server.creationTime, now);
    row.lastModifiedTime = serverTimeOr(server.lastModifiedTime, now);
    return row;
}

// Decides what has to happen to one entry and runs the file step on the way. Either side may be
// missing. It does not change the text on either side itself; its one direct row write is the
// reset of a modified row whose server record is gone.
QCoro::Task<CompareResult> SingleKnowledgeProcessor::compareData(std::optional<db::KnowledgeData> local,
                                                                 std::optional<SummaryEntity> server) {
    // Kept for localUpdate, which must know which version of the row the decision was based on.
    compared_ = local;
    if (!local) {
        if (!server) co_return CompareResult::noChange;
        // The file step comes before the row exists, hence the provisional row. Its bool result is
        // not used; a failure that throws ends the comparison.
        QCoro::Task<bool> fetching = fileSync_->handleFileSync(provisionalRow(*server), server);
        co_await std::move(fetching);
        co_return CompareResult::localAdd;
    }
    const bool deleted = local->state == KnowledgeRecordState::deleted;
    // A row without a service id, or with a negative one, was never stored on the server. If it is
    // also marked deleted, removing it locally is enough and no request is needed.
    if (!local->serviceId || *local->serviceId < 0) co_return deleted ? CompareResult::localDelete : CompareResult::cloudAdd;
    if (!server) {
        // The server no longer has the record. An unmodified or deleted row follows it and goes,
        // while a modified row holds user edits and is turned back into a new entry.
        if (local->state != KnowledgeRecordState::modified) co_return CompareResult::localDelete;
        // The old service id has to be cleared, since it points to a record that no longer exists
        // and the upload will bring a new one.
        SummaryStateChanges reset{.state = KnowledgeRecordState::added,
                                  .syncState = db::KnowledgeSyncStatus::unsynced,
                                  .serviceId = std::optional<std::int64_t>()};
        QCoro::Task<std::int64_t> resetting = localRepository_->updateKnowledgeState(local->id, std::move(reset));
        co_await std::move(resetting);
        co_return CompareResult::cloudAdd;
    }
    // A deleted row never counts as changed, so a server edit made since the last sync wins over
    // the deletion further down. Example: last sync digest A, local B, server A gives cloudUpdate;
    // local A, server C gives localUpdate; local B, server C is settled by time.
    const bool localChanged = !deleted && local->dataMD5 != local->lastSyncDataMD5.value_or(QString());
    const bool serverChanged = changedSinceSync(*local, *server);
    const bool serverHandwritingChanged = handwritingChangedSinceSync(*local, *server);
    // The last argument is true just for a deletion that will stand, meaning the server changed
    // neither the data nor the handwriting since the last sync.
    QCoro::Task<bool> fileStep = fileSync_->handleFileSync(*local, server, deleted && !serverChanged && !serverHandwritingChanged);
    co_await std::move(fileStep);
    // Both sides changed, so the later one wins, and the server wins a tie.
    if (localChanged && serverChanged) co_return localIsLater(*local, *server) ? CompareResult::cloudUpdate : CompareResult::localUpdate;
    if (localChanged) co_return CompareResult::cloudUpdate;
    if (serverChanged) co_return CompareResult::localUpdate;
    if (!deleted) co_return CompareResult::noChange;
    // New handwriting on the server is enough to bring a deleted row back, even when the text
    // digest is unchanged.
    co_return serverHandwritingChanged ? CompareResult::localUpdate : CompareResult::cloudDelete;
}


// Returns 1 to keep the first row and 2 to keep the second. Equal times give 2, so in both callers
// the row being processed gives way to the one it collided with.
int SingleKnowledgeProcessor::_decideKnowledgeMergeForLocal(const db::KnowledgeData& first, const db::KnowledgeData& second) {
    if (first.lastModifiedTime > second.lastModifiedTime) {
        logSync(QStringLiteral("第一个数据更新，选择第一个数据"));
        return 1;
    }
    logSync(QStringLiteral("第二个数据更新，选择第二个数据"));
    return 2;
}

// Returns 1 to keep the server's copy and 2 to keep the local row. The comparison is done in
// server milliseconds, so finer local precision cannot decide it.
int SingleKnowledgeProcessor::_decideKnowledgeMerge(const SummaryEntity& server, const db::KnowledgeData& local) {
    const qint64 serverTime = server.lastModifiedTime.value_or(0);
    const qint64 localTime = toServerMilliseconds(local.lastModifiedTime);
    bool takeServer = serverTime > localTime;
    // Two server copies of one entry held by two devices: each keeps the lower id, so both keep
    // the same copy instead of deleting each other's.
    if (serverTime == localTime && hasServerId(local.serviceId) && hasServerId(server.id)) takeServer = *server.id < *local.serviceId;
    logSync(takeServer ? QStringLiteral("服务器数据更新，选择服务器数据") : QStringLiteral("本地数据更新，选择本地数据"));
    return takeServer ? 1 : 2;
}

// Finds another local row that shares this row's identifier. Its own row is recognised by the
// local id, and the first different one is returned, so one call settles at most one duplicate. A
// failed read is logged and reported as no conflict.
QCoro::Task<std::optional<db::KnowledgeData>> SingleKnowledgeProcessor::_checkKnowledgeUniqueConflictForLocal(db::KnowledgeData local) {
    const std::optional<QString> identifier = KnowledgeExtension::identifier(local);
    logSync(QStringLiteral("checkKnowledgeUniqueConflictForLocal ") + identifier.value_or(QStringLiteral("null")));
    // Rows without an identifier cannot collide; searching for an empty one would relate entries
    // that have nothing to do with each other.
    if (!hasName(identifier)) co_return std::nullopt;
    try {
        QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getKnowledgeByUniqueIdentifier(*identifier);
        const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
        logSync(QStringLiteral("发现本地唯一标识冲突： existingKnowledgeList： ") + QString::number(rows.size()));
        if (rows.empty()) co_return std::nullopt;
        for (const db::KnowledgeData& row : rows) {
            if (row.id == local.id) continue;
            logSync(QStringLiteral("发现本地唯一标识冲突：") + *identifier + QStringLiteral(", 当前ID: ") + QString::number(local.id) +
                    QStringLiteral(", 冲突ID: ") + QString::number(row.id));
            co_return row;
        }
        logSync(QStringLiteral("本地唯一标识冲突检查：所有记录都是自身，无冲突"));
    } catch (const std::exception& error) {
        logSync(QStringLiteral("检查本地唯一标识冲突时出错: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// The counterpart for a record coming from the server. It has no local id, so its own row is
// recognised by the service id, and a row never uploaded therefore counts as a conflict. A failed
// read is logged and reported as no conflict.
QCoro::Task<std::optional<db::KnowledgeData>> SingleKnowledgeProcessor::_checkKnowledgeUniqueConflict(SummaryEntity server) {
    const QString identifier = SummaryEntityMetaExtension::identifier(server).value_or(QString());
    try {
        QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getKnowledgeByUniqueIdentifier(identifier);
        const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
        if (rows.empty()) co_return std::nullopt;
        for (const db::KnowledgeData& row : rows) {
            if (row.serviceId == server.id) continue;
            logSync(QStringLiteral("发现唯一标识冲突：") + identifier + QStringLiteral(", 本地ID: ") + QString::number(row.id) +
                    QStringLiteral(", 服务器ID: ") + QString::number(server.id.value_or(0)));
            co_return row;
        }
        logSync(QStringLiteral("唯一标识冲突检查：所有记录都是自身，无冲突"));
    } catch (const std::exception& error) {
        logSync(QStringLiteral("检查唯一标识冲突时出错: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// Removes the row's handwriting file and the "_conflict" file beside it. Having no name, no path
// or no file is normal and is passed over quietly. The flag only controls the log lines.
QCoro::Task<> SingleKnowledgeProcessor::deleteHandwritingFiles(db::KnowledgeData local, bool logged) {
    if (!hasName(local.commentHandwriteName)) co_return;
    QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(local);
    const std::optional<QString> path = co_await std::move(locating);
    if (!path) co_return;
    if (QFileInfo(*path).isFile()) {
        if (logged) logSync(QStringLiteral("删除手写文件: ") + *path);
        QFile::remove(*path);
    }
    // Checked separately, because the conflict copy can exist even when the main file is already
    // gone.
    const QString conflict = *path + QStringLiteral("_conflict");
    if (QFileInfo(conflict).isFile()) {
        if (logged) logSync(QStringLiteral("删除冲突文件: ") + conflict);
        QFile::remove(conflict);
    }
}

// Removes one entry from this device without telling the server. A failure is logged and thrown
// on, so that a caller about to replace the row stops instead of continuing beside it.
QCoro::Task<> SingleKnowledgeProcessor::_deleteLocalKnowledgeDataAndHandwrite(db::KnowledgeData local) {
    logSync(QStringLiteral("删除本地知识点数据和手写文件: ") + QString::number(local.id));
    try {
        QCoro::Task<> removingFiles = deleteHandwritingFiles(local, true);
        co_await std::move(removingFiles);
        QCoro::Task<std::int64_t> deleting = localRepository_->deleteKnowledge(local.id);
        co_await std::move(deleting);
        logSync(QStringLiteral("删除本地知识点数据成功"));
    } catch (const std::exception& error) {
        logSync(QStringLiteral("删除本地知识点数据失败: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

QCoro::Task<> SingleKnowledgeProcessor::_deleteKnowledgeFromServer(db::KnowledgeData local) {
    if (!hasServerId(local.serviceId)) co_return;
    try {
        logSync(QStringLiteral("从服务器删除知识点: ") + QString::number(*local.serviceId));
        // The server goes first. If the request throws, the local row and its service id are still
        // there for another attempt; the other way round, the id needed for the request would be
        // lost.
        QCoro::Task<ModifyResponse> deleting = netRepository_->deleteSummary(*local.serviceId);
        co_await std::move(deleting);
        QCoro::Task<> removing = _deleteLocalKnowledgeDataAndHandwrite(local);
        co_await std::move(removing);
    } catch (const std::exception& error) {
        logSync(QStringLiteral("从服务器删除知识点失败: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

// Removes the losing side of an identifier conflict. A row known to the server has to go from both
// places, otherwise a later sync would bring it back as a new server record.
QCoro::Task<> SingleKnowledgeProcessor::removeLoser(db::KnowledgeData loser) {
    QCoro::Task<> removing = hasServerId(loser.serviceId) ? _deleteKnowledgeFromServer(loser) : _deleteLocalKnowledgeDataAndHandwrite(loser);
    co_await std::move(removing);
}

// Fetches the row as it is now, since a copy held across a request or file step may be outdated.
// Callers get a row or an exception, so none goes on with an entry deleted meanwhile.
QCoro::Task<db::KnowledgeData> SingleKnowledgeProcessor::readAgain(std::int64_t id) {
    QCoro::Task<std::optional<db::KnowledgeData>> reading = localRepository_->getSummaryById(id);
    std::optional<db::KnowledgeData> row = co_await std::move(reading);
    if (!row) throw SyncException(ErrorCode::UNKNOWN, QStringLiteral("the knowledge entry is gone"));
    co_return std::move(*row);
}

// Records a successful upload of exactly the row that was sent. The caller must pass the same copy
// the request body was built from, because its digest and state form the guard.
QCoro::Task<> SingleKnowledgeProcessor::markSynced(db::KnowledgeData sent, std::optional<std::int64_t> serviceId) {
    QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeState(sent.id, syncedChanges(sent, serviceId), guardOf(sent));
    // More than 0 means the row was still as sent and is now normal and synced.
    if (co_await std::move(writing) > 0) co_return;
    logSync(QStringLiteral("知识点在请求期间被修改，只记录同步摘要: ") + QString::number(sent.id));
    // Written without a guard, so the service id is not lost; without it the next comparison would
    // choose cloudAdd again. Example: A was sent and the user typed B meanwhile. The last sync
    // digest becomes A, the row keeps B, and the next compareData sees a local change and returns
    // cloudUpdate.
    QCoro::Task<std::int64_t> recording = localRepository_->updateKnowledgeState(sent.id, syncedDigestOnly(sent.dataMD5, serviceId));
    co_await std::move(recording);
}

// Repeats the identifier check after an upload, since another row with the same identifier may
// have appeared while the requests ran. The loser is also removed from the server when it carries
// a service id.
QCoro::Task<> SingleKnowledgeProcessor::resolveAfterUpload(db::KnowledgeData row) {
    QCoro::Task<std::optional<db::KnowledgeData>> checking = _checkKnowledgeUniqueConflictForLocal(row);
    const std::optional<db::KnowledgeData> conflict = co_await std::move(checking);
    if (!conflict) co_return;
    const int choice = _decideKnowledgeMergeForLocal(row, *conflict);
    logSync(QStringLiteral("上传完成数据后，依然存在唯一标识一样的情况 ") + QString::number(choice) + QStringLiteral(" - ") +
            KnowledgeExtension::identifier(row).value_or(QString()));
    QCoro::Task<> removing = removeLoser(choice == 2 ? row : *conflict);
    co_await std::move(removing);
}

// Uploads a row that the server does not have. Duplicates are settled first, then come the file,
// the text and the marking, and last a second check for duplicates. The file step precedes the
// text so that the record sent matches what was stored for the file.
QCoro::Task<> SingleKnowledgeProcessor::cloudAdd(db::KnowledgeData local) {
    logSync(QStringLiteral("新增知识点到服务器: ") + QString::number(local.id));
    QCoro::Task<std::optional<db::KnowledgeData>> checking = _checkKnowledgeUniqueConflictForLocal(local);
    if (const std::optional<db::KnowledgeData> conflict = co_await std::move(checking)) {
        const int choice = _decideKnowledgeMergeForLocal(local, *conflict);
        logSync(QStringLiteral("本地存在唯一标识一样的数据：") + KnowledgeExtension::identifier(local).value_or(QString()) +
                QStringLiteral(" id: ") + QString::number(local.id) + QStringLiteral(" select: ") + QString::number(choice));
        if (choice == 2) {
            // This row has not been uploaded in this step and the other one stays, so a purely
            // local removal is enough.
            QCoro::Task<> removing = _deleteLocalKnowledgeDataAndHandwrite(local);
            co_await std::move(removing);
            logSync(QStringLiteral("delete local"));
            co_return;
        }
        QCoro::Task<> removing = removeLoser(*conflict);
        co_await std::move(removing);
    }
    bool lost = false;
    try {
        QCoro::Task<bool> uploading = fileSync_->handleFileSync(local, std::nullopt);
        co_await std::move(uploading);
    } catch (const SyncException& error) {
        // Just the lost handwriting file is tolerated; any other sync error ends the upload.
        if (error.code() != ErrorCode::UploadMarkFileLost) throw;
        // The repair needs co_await, which C++ does not allow inside a catch handler, so the
        // handler merely sets a flag.
        lost = true;
    }
    if (lost) {
        // The text is the user's: it goes up without the handwriting that is gone.
        ALog(QStringLiteral("KnowledgeSync: 本该上传的文件丢失 ") + local.commentHandwriteName.value_or(QString()), ALogMode::error,
             QStringLiteral("knowledge"));
        // Must be finished before the row is read again, or the request would still name the
        // missing file.
        QCoro::Task<std::int64_t> clearing = localRepository_->updateKnowledgeState(local.id, withoutHandwriting());
        co_await std::move(clearing);
    }
    // The request body is built from the stored row, because the file step or the clearing above
    // may have changed it since the caller read it.
    QCoro::Task<db::KnowledgeData> reading = readAgain(local.id);
    db::KnowledgeData row = co_await std::move(reading);
    std::exception_ptr failure;
    try {
        QCoro::Task<AddResponse> adding = netRepository_->addSummary(AddSummaryRequestBody::fromLocal(row));
        const AddResponse answer = co_await std::move(adding);
        const std::int64_t serviceId = requiredValue(answer.id, "AddResponse", "id");
        QCoro::Task<> marking = markSynced(row, serviceId);
        co_await std::move(marking);
        // Picks up the new service id. If this row then loses the second check, removeLoser sees
        // the id and deletes the server's copy as well.
        QCoro::Task<db::KnowledgeData> rereading = readAgain(row.id);
        row = co_await std::move(rereading);
    } catch (...) {
        // Held back so that the duplicate check still runs after a failed upload; co_await would
        // not be allowed in the handler. The error is rethrown at the end, so the caller still
        // sees the failure.
        failure = std::current_exception();
    }
    QCoro::Task<> resolving = resolveAfterUpload(row);
    co_await std::move(resolving);
    if (failure) std::rethrow_exception(failure);
}

// Sends the current row rather than the one compared, and marks that same copy as synced. Any edit
// after the read is caught by the guard in markSynced.
QCoro::Task<> SingleKnowledgeProcessor::cloudUpdate(db::KnowledgeData local) {
    QCoro::Task<db::KnowledgeData> reading = readAgain(local.id);
    const db::KnowledgeData row = co_await std::move(reading);
    logSync(QStringLiteral("更新服务器知识点: ") + textOf(row));
    QCoro::Task<ModifyResponse> updating = netRepository_->updateSummary(UpdateSummaryRequestBody::fromLocal(row));
    co_await std::move(updating);
    QCoro::Task<> marking = markSynced(row, std::nullopt);
    co_await std::move(marking);
}

// Carries a local deletion to the server and then removes the row here. If a request throws, the
// row stays in the database and can be tried again.
QCoro::Task<> SingleKnowledgeProcessor::cloudDelete(db::KnowledgeData local) {
    if (local.serviceId) {
        // The record compared may be older than the server's: an edit made there since the last
        // sync outlives this delete, so the delete goes out only against the record read now.
        QCoro::Task<QuerySummaryResponse> reading = netRepository_->querySummaryById(*local.serviceId);
        const QuerySummaryResponse answer = co_await std::move(reading);
        // An empty answer means the record is already gone there, leaving just the local part to
        // do.
        if (answer.summaryDOList && !answer.summaryDOList->empty()) {
            const SummaryEntity& server = answer.summaryDOList->front();
            // Example: last sync digest A, server now C. The deletion is dropped and the server's
            // version is written over the deleted row. A change of handwriting alone has the same
            // effect.
            if (changedSinceSync(local, server) || handwritingChangedSinceSync(local, server)) {
                logSync(QStringLiteral("服务器知识点在删除前被修改，保留服务器数据: ") + textOf(server));
                QCoro::Task<> keeping = localUpdate(server);
                co_await std::move(keeping);
                co_return;
            }
            logSync(QStringLiteral("删除服务器知识点: ") + textOf(local));
            QCoro::Task<ModifyResponse> deleting = netRepository_->deleteSummary(*local.serviceId);
            co_await std::move(deleting);
        }
    }
    logSync(QStringLiteral("删除本地知识点: ") + textOf(local));
    // The files go before the row, as the row holds the name by which they are found.
    QCoro::Task<> removingFiles = deleteHandwritingFiles(local, false);
    co_await std::move(removingFiles);
    QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledge(local.id);
    co_await std::move(removing);
}

// Follows a deletion that needs no request: the record is gone from the server or never reached
// it.
QCoro::Task<> SingleKnowledgeProcessor::localDelete(db::KnowledgeData local) {
    logSync(QStringLiteral("开始删除本地知识点: ") + textOf(local));
    QCoro::Task<> removingFiles = deleteHandwritingFiles(local, false);
    co_await std::move(removingFiles);
    QCoro::Task<std::int64_t> removing = localRepository_->deleteKnowledge(local.id);
    co_await std::move(removing);
    logSync(QStringLiteral("本地知识点删除成功"));
}

// Stores the server's version over the local row, unless that row was edited after compareData
// looked at it. It is also called by cloudDelete when a server edit outlives the deletion.
QCoro::Task<> SingleKnowledgeProcessor::localUpdate(SummaryEntity server) {
    logSync(QStringLiteral("开始保存知识点: ") + textOf(server));
    std::optional<RowGuard> guard;
    // The guard is valid just for the row that was compared. If compared_ is empty or belongs to
    // another service id, the record is stored without a condition.
    if (compared_ && compared_->serviceId && compared_->serviceId == server.id) guard = guardOf(*compared_);
    QCoro::Task<std::int64_t> storing = localRepository_->createOrUpdateSummary(server, guard);
    const std::int64_t written = co_await std::move(storing);
    if (written == 0 && guard) {
        // Reading server.id is fine here: a guard exists only if it equalled a service id that was
        // present.
        QCoro::Task<std::optional<db::KnowledgeData>> reading = localRepository_->getSummaryByServerId(*server.id);
        const std::optional<db::KnowledgeData> row = co_await std::move(reading);
        if (row && !row->syncLock) {
            // Changed while the request ran: the change is compared again by its own task.
            logSync(QStringLiteral("知识点在请求期间被修改，只记录同步摘要: ") + QString::number(row->id));
            // Example: the row was edited to B while the server holds C. The last sync digest
            // becomes C, so the next comparison finds a change on the local side alone and uploads
            // B.
            QCoro::Task<std::int64_t> recording = localRepository_->updateKnowledgeState(row->id, syncedDigestOnly(server.md5Hash, std::nullopt));
            co_await std::move(recording);
        }
    }
    logSync(QStringLiteral("知识点保存成功: ") + QString::number(written));
}

QCoro::Task<> SingleKnowledgeProcessor::noChange(std::optional<db::KnowledgeData> local, std::optional<SummaryEntity>) {
    // A row already normal and synced is left alone, which spares a write for the usual case of
    // nothing to do.
    if (!local || (local->state == KnowledgeRecordState::normal && local->syncState == db::KnowledgeSyncStatus::synced)) co_return;
    QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeState(local->id, normalAndSynced());
    co_await std::move(writing);
}

// Gives the kept local row the handwriting of the server copy it replaces. The caller must make
// sure the server record names a file. Returns true once the row refers to the new copy; failures
// are logged and give false instead of an exception.
QCoro::Task<bool> SingleKnowledgeProcessor::mergeServerHandwriting(SummaryEntity server, db::KnowledgeData kept) {
    try {
        logSync(QStringLiteral("本地数据融合服务端手写"));
        const std::optional<QString> downloaded = file_util::createKnowledgeMarkTempFile(*server.commentHandwriteName);
        if (!downloaded) co_return false;
        QCoro::Task<bool> downloading = netRepository_->downLoadById(server.id.value_or(0), server.handwriteMD5, *server.commentHandwriteName);
        co_await std::move(downloading);
        // Success is judged by the file on disk, not by the result of the download call.
        if (!QFileInfo(*downloaded).isFile()) co_return false;
        // The kept row gets a file of its own, so it does not depend on the name used by the
        // server record that is about to be deleted.
        QCoro::Task<std::optional<MarkCopy>> copying = copyUnderNewName(*downloaded);
        const std::optional<MarkCopy> copy = co_await std::move(copying);
        if (!copy) co_return false;
        logSync(QStringLiteral("融合服务器手写到本地数据 newFileName: ") + copy->name + QStringLiteral(" md5: ") + copy->md5);
        QCoro::Task<std::int64_t> writing =
            localRepository_->updateKnowledgeState(kept.id, mergedHandwriting(copy->name, copy->md5, hasServerId(kept.serviceId)));
        co_await std::move(writing);
        logSync(QStringLiteral("手写文件融合成功"));
        co_return true;
    } catch (const std::exception& error) {
        logSync(QStringLiteral("下载服务器手写文件失败: ") + QString::fromUtf8(error.what()));
    }
    co_return false;
}

// Sends a row whose handwriting was just replaced: first the file, then the record. The row must
// already be stored with the new name and digest.
QCoro::Task<> SingleKnowledgeProcessor::uploadMergedHandwriting(std::int64_t id) {
    QCoro::Task<db::KnowledgeData> reading = readAgain(id);
    const db::KnowledgeData merged = co_await std::move(reading);
    QCoro::Task<bool> uploading = fileSync_->handleFileSync(merged, std::nullopt);
    co_await std::move(uploading);
    // Read a second time because the file step may have changed the row, and the request and the
    // guard must both be based on its present state.
    QCoro::Task<db::KnowledgeData> rereading = readAgain(id);
    const db::KnowledgeData row = co_await std::move(rereading);
    QCoro::Task<ModifyResponse> updating = netRepository_->updateSummary(UpdateSummaryRequestBody::fromLocal(row));
    co_await std::move(updating);
    QCoro::Task<> marking = markSynced(row, std::nullopt);
    co_await std::move(marking);
}

// Stores a record that is new to this device. If a local row has the same identifier, one of the
// two is kept, and handwriting that exists only on the losing side is carried over where possible.
QCoro::Task<> SingleKnowledgeProcessor::localAdd(SummaryEntity server) {
    logSync(QStringLiteral("开始下载知识点: ") + textOf(server));
    QCoro::Task<std::optional<db::KnowledgeData>> checking = _checkKnowledgeUniqueConflict(server);
    if (const std::optional<db::KnowledgeData> conflict = co_await std::move(checking)) {
        const QString identifier = SummaryEntityMetaExtension::identifier(server).value_or(QString());
        logSync(QStringLiteral("存在唯一标识一样的数据：") + identifier);
        const int choice = _decideKnowledgeMerge(server, *conflict);
        logSync(QStringLiteral("selectKnowledge: ") + QString::number(choice));
        if (choice == 2) {
            // The row here stays and the server's copy goes; its handwriting, when the row has
            // none, is taken over and, for a row the server knows, sent up at once.
            if (!hasName(conflict->commentHandwriteName) && hasName(server.commentHandwriteName)) {
                QCoro::Task<bool> merging = mergeServerHandwriting(server, *conflict);
                if (co_await std::move(merging) && hasServerId(conflict->serviceId)) {
                    QCoro::Task<> uploading = uploadMergedHandwriting(conflict->id);
                    co_await std::move(uploading);
                }
            }
            logSync(QStringLiteral("delete service knowledge serviceId: ") + QString::number(server.id.value_or(0)));
            // Deleted last, since the handwriting is downloaded by this record's id.
            QCoro::Task<ModifyResponse> deleting = netRepository_->deleteSummary(server.id.value_or(0));
            co_await std::move(deleting);
            logSync(QStringLiteral("delete service knowledge result: success serviceId: ") + QString::number(server.id.value_or(0)));
            co_return;
        }
        // The server's copy replaces the row here, taking over its handwriting when it has none.
        bool merged = false;
        if (!hasName(server.commentHandwriteName)) {
            QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(*conflict);
            const std::optional<QString> oldPath = co_await std::move(locating);
            if (oldPath && QFileInfo(*oldPath).isFile()) {
                // The copy has to be made before the row is removed, because removing it deletes
                // the old file too. If copying fails, the server's version is stored without
                // handwriting.
                QCoro::Task<std::optional<MarkCopy>> copying = copyUnderNewName(*oldPath);
                if (const std::optional<MarkCopy> copy = co_await std::move(copying)) {
                    logSync(QStringLiteral("融合本地手写到服务器数据 oldFile: ") + *oldPath + QStringLiteral(" newFile: ") + copy->path +
                            QStringLiteral(" md5: ") + copy->md5);
                    // Changes this coroutine's own copy of the record, which is then stored below
                    // with the new name and digest.
                    server.commentHandwriteName = copy->name;
                    server.handwriteMD5 = copy->md5;
                    logSync(QStringLiteral("手写文件融合成功"));
                    merged = true;
                }
            }
        }
        QCoro::Task<> removing = removeLoser(*conflict);
        co_await std::move(removing);
        if (merged) {
            QCoro::Task<std::int64_t> storing = localRepository_->createOrUpdateSummary(server);
            co_await std::move(storing);
            logSync(QStringLiteral("服务器数据融合本地手写文件，重新上传服务器: ") + QString::number(server.id.value_or(0)));
            // The old row is gone, so its id is of no use; the newly stored row is found again by
            // the shared identifier.
            QCoro::Task<std::vector<db::KnowledgeData>> reading = localRepository_->getKnowledgeByUniqueIdentifier(identifier);
            const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
            if (!rows.empty()) {
                QCoro::Task<> uploading = uploadMergedHandwriting(rows.front().id);
                co_await std::move(uploading);
            }
            logSync(QStringLiteral("知识点下载成功: ") + textOf(server));
            co_return;
        }
    }
    // Reached without a conflict, or when the server's copy won and no local handwriting was
    // merged. The server already has all of this, so nothing is sent back.
    QCoro::Task<std::int64_t> storing = localRepository_->createOrUpdateSummary(server);
    co_await std::move(storing);
    logSync(QStringLiteral("知识点下载成功: ") + textOf(server));
}

}  // namespace iw::knowledge_base
