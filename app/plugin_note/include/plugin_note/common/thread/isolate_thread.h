#pragma once
// A worker thread of a note window that runs note-library operations which need no library
// context (they take paths and plain values). It loads the library for itself; only copied
// requests and replies cross.
//
// init starts the worker and completes after its handshake. run sends one request and awaits
// its reply; without a worker (not started, handshake pending, stopped) it restarts it and
// fails with SendPortNullError, so the next run reaches the new worker. A request without a
// reply in 300 s on iw::clock() stops the worker it was sent to, if that is still the current
// one, and fails "timeout". pause abandons the latest call in flight; stop retires the worker:
// it ends after its current call, since a thread inside a C call cannot be ended.
// UI thread only. Calls in flight when the object goes fail "Isolate did not respond".

#include <plugin_note/common/note_operation.h>

#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace iw::note {

namespace detail {
class ReplyPort;
class RequestQueue;
}  // namespace detail

class IsolateThread {
public:
    // Test seams, run on the worker thread.
    struct Seams {
        std::function<void()> beforeHandshake;
        std::function<bool()> endsBeforeHandshake;  // true: the worker ends without a handshake
        // Before each operation, with the worker's and the operation's names.
        std::function<void(const QString& worker, const QString& operation)> beforeCall;
    };

    static constexpr std::chrono::seconds replyTimeout{300};

    // The name says which worker of the window this is, in logs and to the seams.
    explicit IsolateThread(QString name = QStringLiteral("worker"), Seams seams = {});

    const QString& name() const noexcept { return name_; }
    ~IsolateThread();
    IsolateThread(const IsolateThread&) = delete;
    IsolateThread& operator=(const IsolateThread&) = delete;

    QCoro::Task<> init();
    QCoro::Task<QVariant> run(NoteOperation operation, QVariantList args);
    void pause();
    void stop();

private:
    QString name_;
    Seams seams_;
    std::shared_ptr<detail::RequestQueue> worker_;       // the running worker; empty before init and after stop
    std::shared_ptr<detail::RequestQueue> subSendPort_;  // its request queue, known after the handshake
    std::shared_ptr<detail::ReplyPort> replyPort_;       // of the latest start or run
    std::uint64_t generation_ = 0;                       // of the current worker
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // calls in flight outlive this object
};

}  // namespace iw::note
