/*
 * Runs sync tasks one at a time in the order of SyncTask::runsBefore. add() sorts a task in and
 * starts processNext, which loops until nothing waits. A failure or stop() leads to clear(), which
 * cancels the running task and drops the waiting ones. The two coroutines interleave at their
 * co_awaits and meet in waiting_, running_ and the two flags, so the order of changes to these
 * matters.
 */
#include "sync_base/sync/queue/task_queue.h"

#include "sync_base/utils/logd.h"

#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/guarded_context.h"
#include "lib_base/util.h"

#include <algorithm>
#include <chrono>

namespace iw::sync_base {
namespace {

constexpr std::chrono::milliseconds clearPoll{100};

}  // namespace

QString TaskQueueStatus::toString() const {
    return QStringLiteral("TaskQueueStatus{isProcessing: %1, activeCount: %2, queueLength: %3, fullSyncSucceeded: %4, error: %5}")
        .arg(util::boolText(isProcessing))
        .arg(activeCount)
        .arg(queueLength)
        .arg(util::boolText(fullSyncSucceeded))
        .arg(error ? errorText(error) : QStringLiteral("null"));
}

TaskQueue::~TaskQueue() { *alive_ = false; }

void TaskQueue::add(std::shared_ptr<SyncTask> task) {
    // Keeps waiting_ sorted. The running task has already left the list, so a newcomer that ranks
    // higher passes those waiting but does not interrupt it.
    const auto at = std::upper_bound(waiting_.begin(), waiting_.end(), task,
                                     [](const auto& a, const auto& b) { return SyncTask::runsBefore(*a, *b); });
    waiting_.insert(at, std::move(task));
    notifyStatus();
    startDetached(processNext());
}

QCoro::Task<> TaskQueue::processNext() {
    // One loop at a time: while one runs, this call returns and that loop picks the new task up
    // itself.
    if (isProcessing_ || !running_.empty() || waiting_.empty()) co_return;
    const std::shared_ptr<bool> alive = alive_;
    isProcessing_ = true;
    notifyStatus();
    print(QStringLiteral("_queue: ") + queueText());
    while (running_.empty() && !waiting_.empty() && !clearing_) {
        const std::shared_ptr<SyncTask> task = waiting_.front();
        waiting_.erase(waiting_.begin());
        // Entered before the run, so clear() can find the task to cancel and wait for its end.
        running_.push_back(task);
        notifyStatus();
        std::exception_ptr error;
        try {
            co_await task->doExecute();
        } catch (...) {
            error = std::current_exception();
        }
        // The queue may have been destroyed during the run; the flag's copy in this coroutine is
        // tested before any member is touched.
        if (!*alive) co_return;
        std::erase(running_, task);
        if (error) {
            logd(QStringLiteral("Task %1 execution error: \n%2\n%3").arg(task->typeName(), errorText(error), errorTrace(error).join(QLatin1Char('\n'))));
            fullSyncSucceeded_ = false;
            // running_ is already empty here, so clear() finishes without waiting and resets
            // isProcessing_ itself, unless another clear() is under way. This is why the error
            // path returns without touching that flag.
            startDetached(clear());
            notifyStatus(error);
            co_return;
        }
        logd(QStringLiteral("Task %1 %2 execution result success").arg(task->typeName(), taskPriorityText(task->priority())));
        if (task->priority() == TaskPriority::full) fullSyncSucceeded_ = true;
        notifyStatus();
    }
    isProcessing_ = false;
    notifyStatus();
}

QCoro::Task<> TaskQueue::clear() {
    const std::shared_ptr<bool> alive = alive_;
    clearing_ = true;
    // Only what waits now is dropped: a task added while the running one ends stays.
    std::vector<std::shared_ptr<SyncTask>> dropped = waiting_;
    for (const std::shared_ptr<SyncTask>& task : running_) task->cancel();
    // cancel() is a request. The task leaves running_ when processNext sees it end, so this polls
    // until then.
    while (!running_.empty()) {
        co_await clock().sleep(clearPoll);
        if (!*alive) co_return;
    }
    // With A and B waiting at the start and C added during the wait, A and B go and C stays.
    std::erase_if(waiting_, [&](const auto& task) { return std::find(dropped.begin(), dropped.end(), task) != dropped.end(); });
    isProcessing_ = false;
    clearing_ = false;
    // Told last, when the list and flags are settled, because an onComplete callback may add a
    // task.
    for (const std::shared_ptr<SyncTask>& task : dropped) task->completeUnrun();
    // The old loop stopped at clearing_, so what was added meanwhile needs a new one.
    if (!waiting_.empty()) startDetached(processNext());
}

void TaskQueue::stop() {
    // With the flag down, the next single change makes the engine start a full sync.
    fullSyncSucceeded_ = false;
    startDetached(clear());
    notifyStatus();
}

void TaskQueue::dispose() { startDetached(clear()); }

void TaskQueue::notifyStatus(std::exception_ptr error) {
    statusStream_.add(TaskQueueStatus{isProcessing_, int(running_.size()), int(waiting_.size()), fullSyncSucceeded_, std::move(error)});
}

QString TaskQueue::queueText() const {
    QStringList tasks;
    for (const std::shared_ptr<SyncTask>& task : waiting_) tasks.append(task->typeName());
    return QLatin1Char('[') + tasks.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace iw::sync_base
