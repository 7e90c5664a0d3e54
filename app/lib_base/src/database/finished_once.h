#pragma once
// An awaiter of a QFuture that resumes its coroutine exactly once. A QFutureWatcher set on a
// future the worker finishes at that moment may report "finished" twice; the plain awaiter
// then resumes the coroutine a second time, after it ran to its end and its frame was freed.
// Awaits as the plain one does: the result (or nothing), a stored exception rethrown.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <coroutine>
#include <memory>
#include <utility>

namespace iw::db {

template <class T>
class FinishedOnce {
public:
    explicit FinishedOnce(QFuture<T> future) : future_(std::move(future)) {}

    bool await_ready() const { return future_.isFinished() || future_.isCanceled(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        auto* watcher = new QFutureWatcher<T>();
        auto resumed = std::make_shared<bool>(false);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting, resumed] {
            if (std::exchange(*resumed, true)) return;
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(future_);
    }
    T await_resume() {
        if constexpr (std::is_void_v<T>) future_.waitForFinished();
        else return future_.result();
    }

private:
    QFuture<T> future_;
};

}  // namespace iw::db
