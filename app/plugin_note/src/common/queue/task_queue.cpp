/*
 * Runs tasks one at a time in the order added, with each addTask caller waiting for its own
 * outcome. The front of taskList_ is the running task while isRunning_ is set.
 */
#include <plugin_note/common/queue/task_queue.h>

#include "common/queue/task_completion.h"

#include <core/iw_error.h>
#include <lib_base/guarded_context.h>

#include <qcoro/qcorosignal.h>

namespace iw::note {

QCoro::Task<QVariant> TaskQueue::addTask(std::shared_ptr<BaseTask> task) {
    auto completion = std::make_shared<detail::TaskCompletion>();
    auto item = std::make_shared<TaskItem>();
    item->task = std::move(task);
    item->onDone = [this, completion](bool ok, const QVariant& value) {
        // Settling can resume the waiting caller at once. If it adds a task, isRunning_ is still
        // set, so that task queues at the back and pop_front removes the finished one.
        completion->settle(ok, value);
        taskList_.pop_front();
        isRunning_ = false;
        startNext();
    };
    taskList_.push_back(item);
    startNext();
    // A task that never suspends has finished inside startNext; its signal is past, and waiting
    // for it would not end.
    if (!completion->done) co_await qCoro(completion.get(), &detail::TaskCompletion::settled);
    if (!completion->ok) throw IwError(completion->value.toString());
    co_return completion->value;
}

void TaskQueue::startNext() {
    if (isRunning_ || taskList_.empty()) return;
    isRunning_ = true;
    startDetached(runFirst(taskList_.front()));
}

QCoro::Task<> TaskQueue::runFirst(std::shared_ptr<TaskItem> item) {
    QVariant result;
    QString failure;
    bool ok = false;
    try {
        result = co_await item->task->start();
        ok = true;
    } catch (...) {
        // Failures become text, so the caller receives an IwError whatever was thrown, and the
        // queue moves on to the next task.
        failure = errorText(std::current_exception());
    }
    item->onDone(ok, ok ? result : QVariant(failure));
}

}  // namespace iw::note
