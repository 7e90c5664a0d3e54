// When the moves of one side cannot be ordered (two items swapped places), the full sync gives
// up on moving them: the items are detached from their cloud entries and carried across anew.
// Nothing is deleted on the way: each side's content is brought to the other as a new item.

#include "new_sync/task/full_sync_task.h"

#include "new_sync/utils/delete_marker.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

namespace iw::file_sync {
namespace {

QString recordsText(const SyncRecords& records) {
    QStringList texts;
    for (const SyncRecord& record : records) texts << record.toString();
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

// Moves made locally: each moved item's record leaves its cloud entry (the old path becomes a
// marked delete path) and the item counts as newly created where it is now; the cloud entries
// are then handled on their own, and the local items go up as new items in the last phase.
QCoro::Task<> FullSyncTask::recoverCloudMoves(const QList<FileOperation>& moves) {
    for (const FileOperation& operation : moves) {
        if (!operation.serverId() || operation.serverId()->isEmpty()) continue;
        const SyncRecords records = co_await store()->getByServerId(*operation.serverId());
        ALog(QStringLiteral("移动异常:文件:") + recordsText(records));
        for (const SyncRecord& record : records) {
            // A record without a path has no local item to carry across: it stays as it is.
            if (!record.path || record.path->isEmpty()) continue;
            const bool exists = existsAs(absolutePath(*record.path), record.isFile);
            ALog(QStringLiteral("移动异常:") + (exists ? QStringLiteral("true") : QStringLiteral("false")));
            if (!exists) continue;
            const QString former = *record.path;
            SyncRecord detached = record;
            detached.path.reset();
            detached.lastPath.reset();
            detached.deletePath = withDeleteMarker(former);
            co_await store()->update(detached);
            ALog(QStringLiteral("移动异常:") + detached.toString());
            co_await store()->updateOrInsert(former, db::FileEventType::create, record.isFile);
        }
    }
    ALog(QStringLiteral("移动异常:删除任务!"));
    for (const FileOperation& operation : moves) {
        if (!operation.serverId() || operation.serverId()->isEmpty()) continue;
        abortIfCancelled();
        co_await runCloudTask(*operation.serverId());
    }
}

// Moves made in the cloud: the local items lose their tie to the cloud (their server id takes
// the marker, so they read as deleted in the cloud) and the cloud entries come down at their new
// places in the from-cloud phase.
QCoro::Task<> FullSyncTask::recoverLocalMoves(const QList<FileOperation>& moves, Work& work) {
    for (const FileOperation& operation : moves) {
        if (!operation.serverId() || operation.serverId()->isEmpty()) continue;
        const QString id = *operation.serverId();
        const SyncRecords records = co_await store()->getByServerId(id);
        ALog(QStringLiteral("移动异常:文件:") + recordsText(records));
        for (const SyncRecord& record : records) {
            if (!record.path || record.path->isEmpty()) continue;
            SyncRecord detached = record;
            detached.serverId = withDeleteMarker(id);
            co_await store()->update(detached);
            const std::optional<CloudResult> entry = listing_->find(id);
            ALog(QStringLiteral("移动异常:改成下载:") + (entry ? entry->toString() : QStringLiteral("null")));
            if (entry) {
                work.fromCloud.push_back(CloudTaskEntry::of(*entry));
                if (!record.isFile) {
                    const SyncRecords below = co_await store()->getChildrenByPath(*record.path);
                    for (const SyncRecord& child : below) {
                        ALog(QStringLiteral("移动异常:改成下载的子条目:") + child.toString());
                        if (!child.serverId || child.serverId->isEmpty()) continue;
                        if (const std::optional<CloudResult> childEntry = listing_->find(*child.serverId)) work.fromCloud.push_back(CloudTaskEntry::of(*childEntry));
                    }
                }
            }
            ALog(QStringLiteral("移动异常:删除任务:") + detached.toString());
            co_await runLocalTask(detached);
        }
    }
}

}  // namespace iw::file_sync
