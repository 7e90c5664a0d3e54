#pragma once
// SyncTask: one unit of work of the generic sync engine. The engine knows nothing of what a task
// does: it orders tasks by priority (a full sync before change-driven ones), then by creation
// time, then by creation order, and runs them one at a time. Cancellation is cooperative:
// cancel() only sets the flag a running task reads. UI thread.

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

namespace iw::sync_base {

// A waiting full task runs before any normal one.
enum class TaskPriority { normal, full };
QString taskPriorityText(TaskPriority priority);  // "TaskPriority.full"

class SyncTask {
public:
    explicit SyncTask(TaskPriority priority);
    virtual ~SyncTask() = default;

    TaskPriority priority() const { return priority_; }
    const QDateTime& createdAt() const { return createdAt_; }
    std::uint64_t sequence() const { return sequence_; }
    bool isCancelled() const { return cancelled_; }
    // The task's kind, for the log.
    virtual QString typeName() const = 0;

    // Runs execute(); the completion callback then gets true, or false before the error goes on.
    QCoro::Task<> doExecute();
    // A task may also end its own requests; it still sets the flag first.
    virtual void cancel() { cancelled_ = true; }
    void notifyProgress(int value);
    // Tells the completion callback that the task will not run (dropped from a queue).
    void completeUnrun();

    std::function<void(bool success)> onComplete;
    std::function<void(int progress)> onProgress;

    // Whether a runs before b in a queue.
    static bool runsBefore(const SyncTask& a, const SyncTask& b);

protected:
    virtual QCoro::Task<> execute() = 0;

private:
    TaskPriority priority_;
    QDateTime createdAt_;
    std::uint64_t sequence_;
    bool cancelled_ = false;
};

}  // namespace iw::sync_base
