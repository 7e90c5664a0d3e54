/*
 * Prepares single-item sync tasks that start either from a local record or from a cloud server id.
 * Each initData loads the missing other side, leaving record_, cloudEntry_ and copyFlag_ for the
 * base task. The createTask functions build the tasks from a shared context.
 */
#include "new_sync/task/from_tasks.h"

#include "new_sync/utils/sync_paths.h"

namespace iw::file_sync {

FromLocalTask::FromLocalTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                             std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, SyncRecord record)
    : SingleSyncTask(std::move(cloudMgr), std::move(store), std::move(listing), std::move(listener), std::move(callback)) {
    // Copied before the next line moves the record away.
    path_ = record.path;
    record_ = std::move(record);
}

QCoro::Task<> FromLocalTask::initData() {
    // A record without a path but with a deletePath is looked up among the deleted ones; otherwise
    // the path finds its current stored state, replacing the one passed in.
    if ((!path_ || path_->isEmpty()) && record_ && record_->deletePath) {
        record_ = co_await store()->getDeleted(*record_->deletePath);
    } else if (path_) {
        record_ = co_await store()->get(*path_);
    }
    if (!record_ || !hasSyncRecord(*record_)) co_return;
    const QString serverId = *record_->serverId;
    const SyncRecords carrying = co_await store()->getByServerId(serverId);
    // The count includes this record, so two or more means another record shares the server id.
    copyFlag_ = carrying.size() > 1;
    cloudEntry_ = co_await getCloudByServerId(serverId, false);
}

FromCloudTask::FromCloudTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                             std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, QString serverId)
    : SingleSyncTask(std::move(cloudMgr), std::move(store), std::move(listing), std::move(listener), std::move(callback)),
      serverId_(std::move(serverId)) {}

QCoro::Task<> FromCloudTask::initData() {
    try {
        cloudEntry_ = co_await getCloudByServerId(serverId_, false);
    } catch (const SyncException& refused) {
        // The cloud names the entry with a path that has no safe local form.
        if (refused.code() != ErrorCode::PATH_ILLEGAL) throw;
        listenerRef().onSkipped(ErrorCode::PATH_ILLEGAL, refused.path());
        skipped_ = true;
        co_return;
    }
    const SyncRecords carrying = co_await store()->getByServerId(serverId_);
    // Without a stored record, record_ stays unset and only the cloud side is known.
    if (carrying.empty()) co_return;
    record_ = carrying.front();
    if (carrying.size() > 1) {
        copyFlag_ = true;
        // Prefers a record that is not at the cloud's path: with records A and B and the cloud at
        // A, B is taken; with the cloud at C, A stays.
        if (cloudEntry_ && pathsEqual(carrying.front().path, cloudEntry_->path)) record_ = carrying[1];
    }
}

namespace FileSyncDataExt {
std::shared_ptr<FromLocalTask> createTask(const SyncRecord& record, const TaskContext& context) {
    return std::make_shared<FromLocalTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback, record);
}
}  // namespace FileSyncDataExt

namespace PathCloudResult {
std::shared_ptr<FromCloudTask> createTask(const CloudResult& entry, const TaskContext& context) {
    // Checked first because the id is dereferenced below.
    if (!entry.serverId) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry without a server id"));
    return std::make_shared<FromCloudTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback,
                                           *entry.serverId);
}
}  // namespace PathCloudResult

}  // namespace iw::file_sync
