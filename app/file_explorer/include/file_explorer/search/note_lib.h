#pragma once
// NoteLib: the workers of the file search. Per-file calls into the note-file library run on one
// bounded pool (as many threads as cores, at most 8); each pool thread opens its own binding of
// the library on its first call, as the binding does per thread. Every call answers its result
// or its error. dispose drops the calls still queued and discards the answers of those already
// running (they answer NoteLibDisposed); no thread is stopped mid-call. UI thread only.

#include "core/iw_error.h"

#include <QObject>
#include <QThreadPool>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace iw::file_explorer {

class NoteLibDisposed : public IwError {
public:
    NoteLibDisposed() : IwError(std::string("the search's workers were disposed")) {}
};

// Tells the awaiting side that its call has answered.
class NoteLibAnswer final : public QObject {
    Q_OBJECT
signals:
    void answered();
};

class NoteLib final : public QObject {
    Q_OBJECT
public:
    static int poolSize();

    NoteLib();
    ~NoteLib() override;

    // The work's result, computed on a pool thread. The work must own copies of what it reads.
    template <class R>
    QCoro::Task<R> isolateRun(std::function<R()> work);
    void dispose();

    // The most calls that ever ran at once.
    int mostRunning() const { return mostRunning_.load(); }

private:
    // Runs body on the pool; answer is told on the UI thread once it ran or was dropped.
    void start(std::function<void()> body, NoteLibAnswer* answer, std::shared_ptr<std::exception_ptr> error);

    QThreadPool pool_;
    std::shared_ptr<std::atomic<int>> generation_;
    std::atomic<int> running_{0};
    std::atomic<int> mostRunning_{0};
};

template <class R>
QCoro::Task<R> NoteLib::isolateRun(std::function<R()> work) {
    auto answer = std::make_unique<NoteLibAnswer>();
    auto result = std::make_shared<std::optional<R>>();
    auto error = std::make_shared<std::exception_ptr>();
    start([work = std::move(work), result] { *result = work(); }, answer.get(), error);
    co_await qCoro(answer.get(), &NoteLibAnswer::answered);
    if (*error) std::rethrow_exception(*error);
    co_return std::move(**result);
}

}  // namespace iw::file_explorer
