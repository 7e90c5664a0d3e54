#pragma once
// The answer of one job of the database's worker to the coroutine that awaits it. The worker
// stores the value (or the error); when the coroutine already waits, one call posted to the
// receiver's thread resumes it. A QFutureWatcher per statement costs a QObject and several posted
// events (started, results, finished, its own deletion), and each event the worker posts wakes
// the waiting thread once more: the hand-over was a good part of a statement's cost.
//
// The receiver lives on the thread that awaits (the database's), and must outlive every job that
// may still answer: a call posted to it is dropped with it. The value is moved out on resumption,
// and the coroutine resumes exactly once; a single coroutine awaits an answer.

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace iw::db {

// A handle of one answer, cheap to copy: the job holds one to deliver, the coroutine awaits
// another (a named local, as every awaited value in this layer).
template <class T>
class WorkerAnswer {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    explicit WorkerAnswer(QObject* receiver) : state_(std::make_shared<State>(receiver)) {}

    // Either, once, on any thread.
    void deliver(Value value) const {
        state_->settle([&](State& state) { state.value.emplace(std::move(value)); });
    }
    void fail(std::exception_ptr error) const {
        state_->settle([&](State& state) { state.error = std::move(error); });
    }

    // Awaited: the value, or the stored error rethrown. No suspension when the answer is here.
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) const {
        // The resumption is posted to the receiver's thread: awaiting on another would move the coroutine.
        Q_ASSERT(state_->receiver->thread() == QThread::currentThread());
        std::lock_guard lock(state_->mutex);
        if (state_->settled) return false;
        state_->waiting = awaiting;
        return true;
    }
    T await_resume() const {
        std::lock_guard lock(state_->mutex);
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return std::move(*state_->value);
    }

private:
    struct State {
        explicit State(QObject* receiver) : receiver(receiver) {}

        template <class Store>
        void settle(Store store) {
            std::coroutine_handle<> resuming;
            {
                std::lock_guard lock(mutex);
                store(*this);
                settled = true;
                resuming = std::exchange(waiting, {});
            }
            if (resuming) QMetaObject::invokeMethod(receiver, [resuming] { resuming.resume(); }, Qt::QueuedConnection);
        }

        QObject* const receiver;
        std::mutex mutex;
        bool settled = false;
        std::optional<Value> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> state_;
};

}  // namespace iw::db
