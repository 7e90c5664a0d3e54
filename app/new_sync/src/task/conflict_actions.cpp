// Items changed on both sides and local copies of synced files. _modifyAndModify keeps the local
// version under the item's name and the cloud version under a conflict name on both sides (a
// mark takes its document's cloud version along); _cloudCopy gives a local copy its own cloud
// copy, made in the cloud from the entry it was copied from.

#include "new_sync/task/from_tasks.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

namespace iw::file_sync {
namespace {

QString entryText(const std::optional<CloudResult>& entry) { return entry ? entry->toString() : QStringLiteral("null"); }

}  // namespace

QCoro::Task<> SingleSyncTask::_modifyAndModify() {
    if (!cloudEntry_ || !record_ || !record_->isFile) co_return;
    const QString path = record_->path.value_or(QString());
    if (const std::optional<ErrorCode> code = isFilter(path)) {
        listenerRef().onSkipped(*code, path);
        co_return;
    }
    const QString md5 = co_await _getMd5(path, true);
    if (md5 == cloudEntry_->md5) {
        ALog(QStringLiteral("本地md5相同，无需同步"));
        const LocalEntity local = createFromPath(absolutePath(path), true);
        FileSyncUpdater updater = recordUpdater();
        updater.setLastMd5(md5).setLastSize(lengthSync(local)).setLastModified(lastModifiedSync(local));
        co_await writeSyncedRecord(updater);
        co_return;
    }
    const QString conflictPath = generateNewPath(true, path);
    listenerRef().onOperation(FileOperation(OperationType::copy, OperationSource::local, conflictPath), -1, -1);
    const CloudResult copy = co_await cloudMgr()->copyById(cloudEntry_->serverId.value_or(QString()), conflictPath);
    if (!copy.serverId) throw SyncException(ErrorCode::UNKNOWN, conflictPath, QStringLiteral("cloud copy without an entry"));
    ALog(QStringLiteral("复制云盘文件:result=") + copy.toString());
    const std::optional<QString> ownId = record_->serverId && !record_->serverId->isEmpty() ? record_->serverId : cloudEntry_->serverId;
    {
        // The cloud side now reads unchanged, so the nested task below uploads the local version.
        // Written while the task's entry is still the record's own, which the write is checked
        // against.
        FileSyncUpdater updater = recordUpdater();
        updater.setLastMd5(copy.md5);
        co_await writeSyncedRecord(updater);
    }
    updateCloudList(copy, db::FileEventType::create);
    const std::optional<QString> document = getPdfByMark(path);
    const std::optional<QString> conflictDocument = getPdfByMark(conflictPath);
    if (document && conflictDocument) {
        const std::optional<CloudResult> cloudDocument = co_await getCloudByPath(*document);
        ALog(QStringLiteral("SingleSyncTask _modifyAndModify() 云盘对应的pdf文件 ") + entryText(cloudDocument));
        ALog(QStringLiteral("SingleSyncTask _modifyAndModify() 复制文件 ") + *document + QStringLiteral(" -> ") + *conflictDocument);
        if (cloudDocument && cloudDocument->serverId) {
            const CloudResult documentCopy = co_await cloudMgr()->copyById(*cloudDocument->serverId, *conflictDocument);
            ALog(QStringLiteral("SingleSyncTask _modifyAndModify() 复制云盘pdf文件 pdfCopyResult ") + documentCopy.toString());
            if (documentCopy.serverId) {
                updateCloudList(documentCopy, db::FileEventType::create);
                co_await runNestedCloudTask(*documentCopy.serverId);
            }
        }
    }
    co_await runNestedCloudTask(*copy.serverId);
    if (ownId) co_await runNestedCloudTask(*ownId);
}

QCoro::Task<> SingleSyncTask::_cloudCopy() {
    ALog(QStringLiteral("cloudCopy"));
    if (cancelled_ || !cloudEntry_ || !record_) co_return;
    if (!record_->path || record_->path->isEmpty()) throw SyncException(ErrorCode::UNKNOWN, std::nullopt, QStringLiteral("copy without a path"));
    const QString recordPath = *record_->path;
    const bool isFile = record_->isFile;
    QString path = recordPath;
    if (const std::optional<CloudResult> atPath = co_await getCloudByPath(path)) {
        if (atPath->serverId == record_->serverId) {
            // The cloud holds this record's own entry at its path (a folder as well as a file):
            // there is nothing to copy.
            ALog(QStringLiteral("云盘已存在, 且serverId和MD5都一样. 不上传!"));
            cloudEntry_ = atPath;
            co_return;
        }
        if (!record_->serverId || record_->serverId->isEmpty()) {
            ALog(QStringLiteral("serverid为空，数据错误!"));
            co_return;
        }
        path = generateNewPath(isFile, path);
        ALog(QStringLiteral("云盘名称已存在, 生成新的名称:") + path);
    }
    const FileOperation operation(OperationType::copy, OperationSource::cloud, path);
    listenerRef().onOperation(operation, -1, -1);
    CloudResult result;
    std::exception_ptr failure;
    try {
        result = co_await cloudMgr()->copyById(record_->serverId.value_or(QString()), path);
    } catch (...) {
        failure = std::current_exception();
    }
    listenerRef().onOperationComplete(operation);
    if (failure) std::rethrow_exception(failure);
    if (!result.serverId) {
        ALog(QStringLiteral("copy error"));
        co_return;
    }
    ALog(QStringLiteral("复制成功!"));
    updateCloudList(result, db::FileEventType::cloudCopy);
    // The record belongs to the new copy; at a conflict name the local item follows, as after
    // an upload, so record and file keep one path.
    FileSyncUpdater updater = recordUpdater();
    updater.setServerId(result.serverId).setPath(recordPath).setLastMd5(result.md5).setLastPath(recordPath);
    co_await writeSyncedRecord(updater);
    const QString landed = result.path.value_or(path);
    if (landed != recordPath) co_await localMove(false, recordPath, landed, true);
}

}  // namespace iw::file_sync
