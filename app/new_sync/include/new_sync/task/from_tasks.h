#pragma once
// The two single-file tasks the engine queues: FromLocalTask for a changed record (by its path,
// or its delete path when it was deleted locally), FromCloudTask for a cloud server id. Their
// initData loads the record, the cloud entry and the copy flag. The bridges createTask make one
// with the shared objects of a running task.

#include "new_sync/task/single_sync_task.h"

namespace iw::file_sync {

class FromLocalTask final : public SingleSyncTask {
public:
    FromLocalTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                  std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, SyncRecord record);
    QString typeName() const override { return QStringLiteral("FromLocalTask"); }
    const std::optional<QString>& path() const { return path_; }

protected:
    // The record read anew (the deleted one for its delete path when it has no path); for a
    // synced record the copy flag and the cloud entry of its server id.
    QCoro::Task<> initData() override;

private:
    std::optional<QString> path_;
};

class FromCloudTask final : public SingleSyncTask {
public:
    FromCloudTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                  std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, QString serverId);
    QString typeName() const override { return QStringLiteral("FromCloudTask"); }
    const QString& serverId() const { return serverId_; }

protected:
    // The cloud entry of the id (listing, else a query) and the records carrying it; with
    // several the copy flag is set and a record whose path differs from the entry's is taken.
    QCoro::Task<> initData() override;

private:
    QString serverId_;
};

// The shared objects a task hands to the tasks it makes.
struct TaskContext {
    std::shared_ptr<ICloudManager> cloudMgr;
    std::shared_ptr<FileDBStore> store;
    std::shared_ptr<IFileSyncListener> listener;
    SyncCompletionCallback callback;
    SharedCloudListing listing;
};

namespace FileSyncDataExt {
std::shared_ptr<FromLocalTask> createTask(const SyncRecord& record, const TaskContext& context);
}
namespace PathCloudResult {
// FromCloudTask of the entry's server id (which must be present).
std::shared_ptr<FromCloudTask> createTask(const CloudResult& entry, const TaskContext& context);
}

}  // namespace iw::file_sync
