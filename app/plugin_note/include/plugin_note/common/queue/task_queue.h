#pragma once
// A serial queue of asynchronous tasks: they run one at a time, in arrival order, each to its
// end. A task's error reaches only its own caller; the queue goes on with the next task.
// Used on the UI thread only, so it needs no locks.

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace iw::note {

// A task: its routine, run with the argument its kind adds.
class BaseTask {
public:
    virtual ~BaseTask() = default;
    virtual QCoro::Task<QVariant> start() = 0;
};

// A task of one argument; the load and page-list tasks are kinds of it.
template <class Arg>
class ArgumentTask : public BaseTask {
public:
    using Routine = std::function<QCoro::Task<QVariant>(Arg)>;
    ArgumentTask(Routine routine, Arg argument) : routine(std::move(routine)), argument(std::move(argument)) {}

    QCoro::Task<QVariant> start() override { return routine(argument); }

    Routine routine;
    Arg argument;
};

// One queued task; onDone is given a success flag and the result, or the error text.
struct TaskItem {
    std::function<void(bool ok, const QVariant& value)> onDone;
    std::shared_ptr<BaseTask> task;
};

class TaskQueue {
public:
    // Queues the task and answers its routine's result once it has run; throws IwError with
    // the text of the routine's error.
    QCoro::Task<QVariant> addTask(std::shared_ptr<BaseTask> task);

    bool isRunning() const noexcept { return isRunning_; }
    std::size_t size() const noexcept { return taskList_.size(); }

private:
    void startNext();
    QCoro::Task<> runFirst(std::shared_ptr<TaskItem> item);

    bool isRunning_ = false;
    std::deque<std::shared_ptr<TaskItem>> taskList_;  // the running task stays first
};

}  // namespace iw::note
