/*
 * Gives sync tasks their completion, progress and queue order. A run goes through doExecute and a
 * task dropped before its run through completeUnrun, so onComplete is told the outcome on both
 * paths.
 */
#include "sync_base/sync/queue/sync_task.h"

#include "utils/local_now.h"

#include <atomic>
#include <exception>

namespace iw::sync_base {
namespace {

std::atomic<std::uint64_t> taskCounter{0};

}  // namespace

QString taskPriorityText(TaskPriority priority) {
    return priority == TaskPriority::full ? QStringLiteral("TaskPriority.full") : QStringLiteral("TaskPriority.normal");
}

SyncTask::SyncTask(TaskPriority priority) : priority_(priority), createdAt_(localNow()), sequence_(++taskCounter) {}

QCoro::Task<> SyncTask::doExecute() {
    std::exception_ptr error;
    try {
        co_await execute();
    } catch (...) {
        error = std::current_exception();
    }
    // The error is held back until onComplete has heard false, then thrown on to the awaiting
    // queue.
    if (onComplete) onComplete(!error);
    if (error) std::rethrow_exception(error);
}

void SyncTask::notifyProgress(int value) {
    if (onProgress) onProgress(value);
}

void SyncTask::completeUnrun() {
    if (onComplete) onComplete(false);
}

bool SyncTask::runsBefore(const SyncTask& a, const SyncTask& b) {
    // The greater enum value goes first, then the older task.
    if (a.priority_ != b.priority_) return a.priority_ > b.priority_;
    if (a.createdAt_ != b.createdAt_) return a.createdAt_ < b.createdAt_;
    // Decides between tasks made at the same instant: number 4 runs before number 5.
    return a.sequence_ < b.sequence_;
}

}  // namespace iw::sync_base
