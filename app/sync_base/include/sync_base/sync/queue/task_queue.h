#pragma once
// TaskQueue: the generic engine's priority queue; one task runs at a time. A task's failure ends
// the run: the waiting tasks are dropped and the status carries the error until the next add.
// A dropped task's completion callback gets false, so nobody waits on a task that never runs.
// clear (and stop, which also forgets that the last full sync succeeded) waits for the running
// task to end and drops the tasks that waited when it was called; one added meanwhile stays
// and runs next. Statuses go out on statusStream. UI thread.

#include "sync_base/sync/queue/sync_task.h"

#include "lib_base/broadcast.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace iw::sync_base {

struct TaskQueueStatus {
    bool isProcessing = false;
    int activeCount = 0;
    int queueLength = 0;
    bool fullSyncSucceeded = false;
    std::exception_ptr error;

    QString toString() const;
};

class TaskQueue {
public:
    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    ~TaskQueue();

    void add(std::shared_ptr<SyncTask> task);
    void stop();
    QCoro::Task<> clear();
    void dispose();

    bool fullSyncSucceeded() const { return fullSyncSucceeded_; }
    bool isProcessing() const { return isProcessing_; }
    int waitingCount() const { return int(waiting_.size()); }
    Broadcast<TaskQueueStatus>& statusStream() { return statusStream_; }

private:
    QCoro::Task<> processNext();
    void notifyStatus(std::exception_ptr error = nullptr);
    QString queueText() const;

    std::vector<std::shared_ptr<SyncTask>> waiting_;  // in run order
    std::vector<std::shared_ptr<SyncTask>> running_;
    bool isProcessing_ = false;
    bool clearing_ = false;
    bool fullSyncSucceeded_ = false;
    Broadcast<TaskQueueStatus> statusStream_;
    // Ends with the queue, so a task that ends later touches nothing of it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace iw::sync_base
