#pragma once
// Consumer: listens to the queue's stream and runs its tasks one at a time, every waiting high
// task before any normal task, each priority in arrival order; "concurrent" tasks run beside
// them. A task stays at the head of its queue while it runs and is removed when it has ended; the
// counters grow from one reset to the next.
//
// Generations: each consume and resetState opens a new generation. A task that was running when
// its generation ended (a restart or a reset while it ran) still finishes, but its end only
// reports the task's own status: it removes, counts and clears nothing of the new generation,
// and the new generation's first task starts only after that end, so two tasks never overlap.
// A task whose status is canceled when its run ends is counted and reported with nothing more;
// its error is logged and causes no restart. A failure of any other task restarts the consumer.
// T is SyncRunnable or a subclass. UI thread only; the consumer outlives its tasks' runs.
// The lines logged for every task hand their pieces to the log (LogMessage::joined): the log
// writer's thread joins them, so a task costs the queue no text of its own. The lines of one
// moment (a message's arrival, a task's end) show one reading of the clock.

#include "new_sync/msg/event_manager.h"
#include "new_sync/utils/sync_errors.h"

#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"

#include <deque>
#include <optional>
#include <vector>

namespace iw::file_sync {

template <class T>
class Consumer {
public:
    explicit Consumer(EventManager& events) : events_(events) {}
    Consumer(const Consumer&) = delete;
    Consumer& operator=(const Consumer&) = delete;

    void consume() {
        ALog(QStringLiteral("Consumer consume()"));
        resetState();
        subscription_.emplace(events_.messageStream([this](const QueueMessage& message) { iw::startDetached(_handleIncomingMessage(message)); },
                                                    [] { ALog(QStringLiteral("Consumer: All messages processed.")); }));
    }

    void restart() {
        ALog(QStringLiteral("Consumer: Restarting consumption"));
        cancelConsumption();
        resetState();
        events_.closeStream();
        events_.resetStream();
        consume();
    }

    void cancelConsumption() {
        ALog(QStringLiteral("Consumer: Cancelling consumption"));
        for (const auto* queue : {&normalQueue_, &highQueue_, &concurrentQueue_}) {
            const auto tasks = *queue;  // a cancel may not change the list under the loop
            for (const auto& task : tasks) task->cancel();
        }
        isStopped_ = true;
        if (subscription_) subscription_->cancel();
        subscription_.reset();
    }

    void resetState() {
        ++generation_;
        isStopped_ = false;
        isProcessing_ = false;
        highQueue_.clear();
        normalQueue_.clear();
        concurrentQueue_.clear();
        highTotal_ = highCompleted_ = normalTotal_ = normalCompleted_ = concurrentTotal_ = concurrentCompleted_ = 0;
        ALog(QStringLiteral("Consumer _resetState() total - 0"), ALogMode::info);
    }

    std::size_t pending() const { return highQueue_.size() + normalQueue_.size() + concurrentQueue_.size(); }
    std::int64_t total() const { return normalTotal_ + highTotal_ + concurrentTotal_; }
    std::int64_t completed() const { return normalCompleted_ + highCompleted_ + concurrentCompleted_; }
    bool isStopped() const { return isStopped_; }

private:
    QCoro::Task<> _handleIncomingMessage(QueueMessage message) {
        const TimePoint arrived = clock().now();
        ALogAt(arrived, message.logLine(QStringLiteral("Consumer _handleIncomingMessage() message - ")), ALogMode::warning);
        if (isStopped_) co_return;
        try {
            std::shared_ptr<T> task = std::dynamic_pointer_cast<T>(std::move(message.message));
            if (!task) throw IwError(std::string("the message does not carry a task of the queue's type"));
            if (message.priority == QLatin1String("high")) {
                highQueue_.push_back(std::move(task));
                ++highTotal_;
                ALogAt(arrived,
                       LogMessage::joined(QStringLiteral("Consumer _handleIncomingMessage() _highPriorityTotal - "), highTotal_,
                                          QStringLiteral(" before  _processNext")),
                       ALogMode::warning);
                co_await _processNext(arrived);
            } else if (message.priority == QLatin1String("normal")) {
                normalQueue_.push_back(std::move(task));
                ++normalTotal_;
                ALogAt(arrived,
                       LogMessage::joined(QStringLiteral("Consumer _handleIncomingMessage() _normalTotal - "), normalTotal_,
                                          QStringLiteral(" before  _processNext")),
                       ALogMode::warning);
                const std::optional<TimePoint> settled = co_await _processNext(arrived);
                ALogAt(settled ? *settled : clock().now(),
                       LogMessage::joined(QStringLiteral("Consumer _handleIncomingMessage() _normalTotal - "), normalTotal_,
                                          QStringLiteral(" after _processNext")),
                       ALogMode::warning);
            } else if (message.priority == QLatin1String("concurrent")) {
                concurrentQueue_.push_back(std::move(task));
                ++concurrentTotal_;
                ALogAt(arrived,
                       LogMessage::joined(QStringLiteral("Consumer _handleIncomingMessage() _concurrentTotal - "), concurrentTotal_,
                                          QStringLiteral(" before  _processNext")),
                       ALogMode::warning);
                co_await _processConcurrentTasks();
                ALog(LogMessage::joined(QStringLiteral("Consumer _handleIncomingMessage() _concurrentTotal - "), concurrentTotal_,
                                        QStringLiteral(" after  _processNext")),
                     ALogMode::warning);
            } else {
                ALog(QStringLiteral("Consumer: Unknown priority - ") + message.priority, ALogMode::warning);
            }
        } catch (const std::exception& error) {
            ALog(QStringLiteral("listen _handleIncomingMessage Consumer: Error processing message - ") + QString::fromUtf8(error.what()));
            restart();
        }
    }

    // Runs the heads of the two queues until both are empty; a loop, so a long series of tasks
    // that end at once does not nest. at: a reading of the clock after which nothing else has
    // run, shown by the lines logged before anything does; the loop hands back the same for its
    // own end (none after it waited for a task of an earlier queue).
    QCoro::Task<std::optional<TimePoint>> _processNext(std::optional<TimePoint> at = std::nullopt) {
        if (isProcessing_ || isStopped_ || taskInFlight_) co_return at;
        const std::uint64_t generation = generation_;
        while (!isStopped_) {
            const bool high = !highQueue_.empty();
            std::deque<std::shared_ptr<T>>& queue = high ? highQueue_ : normalQueue_;
            if (queue.empty()) co_return at;
            isProcessing_ = true;
            taskInFlight_ = true;
            const std::shared_ptr<T> task = queue.front();
            const TimePoint startedAt = at ? *at : clock().now();
            at.reset();
            std::exception_ptr failure;
            try {
                at = co_await _handleMessage(task, high, generation, startedAt);
            } catch (...) {
                failure = std::current_exception();
            }
            taskInFlight_ = false;
            if (generation != generation_) {
                ALog(QStringLiteral("Consumer _processNext() a task of an earlier queue ended: ") + task->typeName(), ALogMode::warning);
                if (failure) ALog(QStringLiteral("Consumer _processNext() its error - ") + errorText(failure), ALogMode::warning);
                co_await _processNext();  // the current queue waited for this end
                co_return std::nullopt;
            }
            if (failure) {
                ALog(QStringLiteral("Consumer _processNext() e - ") + errorText(failure) + QLatin1Char('\n') +
                         errorTrace(failure).join(QLatin1Char('\n')),
                     ALogMode::error);
                std::rethrow_exception(failure);
            }
            if (!queue.empty()) queue.pop_front();
            isProcessing_ = false;
        }
        co_return at;
    }

    // Counts one ended task of the priority in the current generation.
    void countEnded(bool high, bool current) {
        if (!current) return;
        if (high) {
            ++highCompleted_;
            clamp(highCompleted_, highTotal_, "_highPriorityCompleted", "_highPriorityTotal");
        } else {
            ++normalCompleted_;
            clamp(normalCompleted_, normalTotal_, "_normalCompleted", "_normalTotal");
        }
    }

    static void clamp(std::int64_t& completed, std::int64_t total, const char* completedName, const char* totalName) {
        if (completed <= total) return;
        ALog(QStringLiteral("Warning: %1(%2) > %3(%4). Clamping!")
                 .arg(QLatin1String(completedName))
                 .arg(completed)
                 .arg(QLatin1String(totalName))
                 .arg(total),
             ALogMode::error);
        completed = total;
    }

    // The lines of the task's end show one reading of the clock, taken again when the completion
    // callback ran between them; it is handed back with the task's end.
    QCoro::Task<TimePoint> _handleMessage(std::shared_ptr<T> task, bool high, std::uint64_t generation, TimePoint startedAt) {
        ALogAt(startedAt, LogMessage::joined(QStringLiteral("Consumer _handleMessage() message - "), task->typeName()),
               ALogMode::warning);
        const bool manual = task->isFullSync();
        const SyncRunnableStatus running = manual ? SyncRunnableStatus::manual_running : SyncRunnableStatus::auto_running;
        task->setStatus(running);
        task->report(running);
        std::exception_ptr failure;
        try {
            co_await task->run();
        } catch (...) {
            failure = std::current_exception();
        }
        TimePoint ended = clock().now();
        const bool current = generation == generation_;
        countEnded(high, current);
        if (isCanceledStatus(task->status())) {
            if (failure) {
                ALogAt(ended, QStringLiteral("Consumer _handleMessage() cancelled task ended with - ") + errorText(failure),
                       ALogMode::warning);
            }
        } else if (!failure) {
            if (current && high) {
                ALogAt(ended,
                       LogMessage::joined(QStringLiteral("Consumer _handleMessage() _highPriorityCompleted "), highCompleted_,
                                          QStringLiteral(" ")),
                       ALogMode::error);
            } else if (current) {
                ALogAt(ended, LogMessage::joined(QStringLiteral("Consumer _handleMessage() _normalCompleted "), normalCompleted_),
                       ALogMode::warning);
            }
            const SyncRunnableStatus success = manual ? SyncRunnableStatus::manual_success : SyncRunnableStatus::auto_success;
            task->setStatus(success);
            task->report(success);
            if (task->callback()) ended = clock().now();
        } else {
            if (high) {
                ALog(QStringLiteral("Consumer _handleMessage() _highPriorityCompleted %1  total - %2").arg(highCompleted_).arg(total()),
                     ALogMode::error);
            } else {
                ALog(QStringLiteral("Consumer _handleMessage() _normalCompleted %1 total - %2").arg(normalCompleted_).arg(total()),
                     ALogMode::error);
            }
            const SyncRunnableStatus failed = manual ? SyncRunnableStatus::manual_failed : SyncRunnableStatus::auto_failed;
            task->setStatus(failed);
            task->report(failed, failure);
            std::rethrow_exception(failure);
        }
        ALogAt(ended,
               LogMessage::joined(QStringLiteral("Consumer _handleMessage() _highPriorityCompleted - "), highCompleted_,
                                  QStringLiteral("  _normalCompleted - "), normalCompleted_, QStringLiteral(" ")),
               ALogMode::warning);
        co_return ended;
    }

    QCoro::Task<> _processConcurrentTasks() {
        if (isStopped_) co_return;
        std::vector<QCoro::Task<>> running;
        while (!concurrentQueue_.empty()) {
            running.push_back(_handleConcurrentMessage(concurrentQueue_.front(), generation_));
            concurrentQueue_.pop_front();
        }
        std::exception_ptr first;
        for (QCoro::Task<>& task : running) {
            try {
                co_await std::move(task);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) {
            ALog(QStringLiteral("Consumer _processConcurrentTasks() e - ") + errorText(first) + QLatin1Char('\n') +
                     errorTrace(first).join(QLatin1Char('\n')),
                 ALogMode::error);
            std::rethrow_exception(first);
        }
    }

    QCoro::Task<> _handleConcurrentMessage(std::shared_ptr<T> task, std::uint64_t generation) {
        if (isStopped_) co_return;
        const bool manual = task->isFullSync();
        const SyncRunnableStatus running = manual ? SyncRunnableStatus::manual_running : SyncRunnableStatus::auto_running;
        task->setStatus(running);
        task->report(running);
        std::exception_ptr failure;
        try {
            co_await task->run();
        } catch (...) {
            failure = std::current_exception();
        }
        if (generation == generation_) {
            ++concurrentCompleted_;
            clamp(concurrentCompleted_, concurrentTotal_, "_concurrentCompleted", "_concurrentTotal");
        }
        if (isCanceledStatus(task->status())) co_return;
        if (failure) {
            const SyncRunnableStatus failed = manual ? SyncRunnableStatus::manual_failed : SyncRunnableStatus::auto_failed;
            task->setStatus(failed);
            task->report(failed, failure);
            std::rethrow_exception(failure);
        }
        ALog(LogMessage::joined(QStringLiteral("Consumer: Finished concurrently processing message "), task->typeName(), QStringLiteral(" ")));
        const SyncRunnableStatus success = manual ? SyncRunnableStatus::manual_success : SyncRunnableStatus::auto_success;
        task->setStatus(success);
        task->report(success);
    }

    EventManager& events_;
    std::deque<std::shared_ptr<T>> highQueue_;
    std::deque<std::shared_ptr<T>> normalQueue_;
    std::deque<std::shared_ptr<T>> concurrentQueue_;
    bool isProcessing_ = false;
    bool isStopped_ = false;
    std::optional<BroadcastSubscription> subscription_;
    std::int64_t highTotal_ = 0;
    std::int64_t highCompleted_ = 0;
    std::int64_t normalTotal_ = 0;
    std::int64_t normalCompleted_ = 0;
    std::int64_t concurrentTotal_ = 0;
    std::int64_t concurrentCompleted_ = 0;
    std::uint64_t generation_ = 0;
    bool taskInFlight_ = false;  // a high or normal task runs, of whatever generation
};

}  // namespace iw::file_sync
