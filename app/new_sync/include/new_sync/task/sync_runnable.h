#pragma once
// SyncRunnable: the base of every task the sync queue runs (full sync, single-file tasks, cloud
// copy, first download). It holds the task's own cloud drive client, the sync-state store, the
// listener and the completion callback, and the task's status. The queue reports running,
// success and failed through the callback; a task reports its canceled status itself.
//
// The client, store and listener are shared with the tasks nested inside this one; they may be
// null for a task that needs none of them. UI thread only.

#include "new_sync/db/file_db_store.h"
#include "new_sync/net/i_cloud_manager.h"
#include "new_sync/task/i_file_sync_listener.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace iw::file_sync {

enum class SyncRunnableStatus {
    idle,
    manual_running,
    manual_success,
    manual_failed,
    manual_canceled,
    auto_running,
    auto_success,
    auto_failed,
    auto_canceled,
};

// "SyncRunnableStatus.auto_running"
QString syncRunnableStatusText(SyncRunnableStatus status);
bool isCanceledStatus(SyncRunnableStatus status);

// A status change; error is set for the failed statuses.
using SyncCompletionCallback = std::function<void(SyncRunnableStatus status, std::exception_ptr error)>;

// What the queue's messages carry: any task of any task type.
class Task {
public:
    virtual ~Task() = default;
    // The task as the queue's log lines name it.
    virtual QString logName() const { return QStringLiteral("Task"); }
};

class SyncRunnable : public Task {
public:
    SyncRunnable(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store,
                 std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback);

    // Runs the task once; ends normally (also after a cancellation) or with the task's error.
    virtual QCoro::Task<> run() = 0;
    virtual void cancel() = 0;
    // The full sync: the queue reports the manual statuses for it, the automatic ones otherwise.
    virtual bool isFullSync() const { return false; }
    // The task's kind, as log lines name it.
    virtual QString typeName() const = 0;
    QString logName() const override { return typeName(); }

    SyncRunnableStatus status() const { return status_; }
    void setStatus(SyncRunnableStatus status) { status_ = status; }
    // Calls the completion callback, when there is one.
    void report(SyncRunnableStatus status, std::exception_ptr error = nullptr) const;

    const std::shared_ptr<ICloudManager>& cloudMgr() const { return cloudMgr_; }
    const std::shared_ptr<FileDBStore>& store() const { return store_; }
    const std::shared_ptr<IFileSyncListener>& listener() const { return listener_; }
    const SyncCompletionCallback& callback() const { return callback_; }

private:
    std::shared_ptr<ICloudManager> cloudMgr_;
    std::shared_ptr<FileDBStore> store_;
    std::shared_ptr<IFileSyncListener> listener_;
    SyncCompletionCallback callback_;
    SyncRunnableStatus status_ = SyncRunnableStatus::idle;
};

}  // namespace iw::file_sync
