/*
 * Runs note operations on a detached worker thread and awaits their replies with a time limit.
 * init() starts the worker and receives its request queue as a handshake; run() then pushes
 * requests to that queue, each with its own reply port. generation_ tells an old worker's events
 * from the current one's, and lifetime_ lets a resumed coroutine notice that the object has gone.
 * Stopping cuts the queue and does not join the thread.
 */
#include <plugin_note/common/thread/isolate_thread.h>

#include "common/thread/worker_ports.h"

#include <plugin_note/common/thread/thread_errors.h>

#include <core/clock.h>

#include <qcoro/qcorofuture.h>

#include <thread>
#include <utility>

// Lets a QVariant carry the queue pointer, which the handshake needs because replies are QVariant
// lists.
Q_DECLARE_METATYPE(std::shared_ptr<iw::note::detail::RequestQueue>)

namespace iw::note {
namespace {

using detail::ReplyPort;
using detail::RequestQueue;

// Body of the worker thread. It works on its own copies of the arguments, so it does not depend on
// the IsolateThread object still existing.
void createThread(const std::shared_ptr<ReplyPort>& startPort, const std::shared_ptr<RequestQueue>& queue,
                  const QString& name, const IsolateThread::Seams& seams) {
    if (seams.beforeHandshake) seams.beforeHandshake();
    if (seams.endsBeforeHandshake && seams.endsBeforeHandshake()) {
        startPort->close();
        return;
    }
    startPort->send({QVariant::fromValue(queue)});
    if (!seams.beforeCall) {
        detail::serve(queue);
        return;
    }
    // Capturing by reference is fine because serve() returns before name and seams go out of
    // scope.
    detail::serve(queue, [&](const detail::Request& request) { seams.beforeCall(name, request.operation.name); });
}

}  // namespace

IsolateThread::IsolateThread(QString name, Seams seams) : name_(std::move(name)), seams_(std::move(seams)) {}

IsolateThread::~IsolateThread() {
    // Closing the pending port first wakes its waiter; cutting the queue then lets the worker
    // leave.
    pause();
    stop();
}

QCoro::Task<> IsolateThread::init() {
    auto port = std::make_shared<ReplyPort>();
    replyPort_ = port;
    if (worker_) worker_->cut();  // a worker still before its handshake is replaced
    auto queue = std::make_shared<RequestQueue>();
    worker_ = queue;
    const std::uint64_t generation = ++generation_;
    std::thread(createThread, port, queue, name_, seams_).detach();

    const std::weak_ptr<int> alive = lifetime_;
    const std::optional<QVariantList> reply = co_await port->future();
    // Must precede any use of a member, since the object may have been destroyed during the wait.
    if (alive.expired()) co_return;  // this thread object has gone meanwhile
    // A newer call may have put its own port here, which must stay.
    if (replyPort_ == port) replyPort_.reset();
    if (generation != generation_) co_return;  // a later start took over
    if (!reply) throw RemoteError(QStringLiteral("Isolate did not send SendPort"), QStringLiteral("port closed"));
    if (reply->isEmpty()) throw AssertionError(QStringLiteral("response null"));
    // Two elements mean an error text and its trace; the handshake itself has one element.
    if (reply->size() == 2) throw RemoteError((*reply)[0].toString(), (*reply)[1].toString());
    subSendPort_ = reply->front().value<std::shared_ptr<RequestQueue>>();
}

QCoro::Task<QVariant> IsolateThread::run(NoteOperation operation, QVariantList args) {
    // Without a connected worker this call only starts one and then throws; the operation is not
    // run. After stop() the old subSendPort_ may remain, so worker_ is tested too.
    if (!subSendPort_ || !worker_) {
        co_await init();
        throw SendPortNullError();
    }
    auto port = std::make_shared<ReplyPort>();
    replyPort_ = port;
    const std::uint64_t generation = generation_;
    bool timedOut = false;
    const std::unique_ptr<Timer> timer = clock().createTimer();
    const std::weak_ptr<int> alive = lifetime_;
    QObject::connect(timer.get(), &Timer::timeout, timer.get(), [this, alive, port, generation, &timedOut] {
        // Set before the port closes, so the resumed coroutine reports a timeout rather than a
        // lost reply. The reference stays valid because flag and timer live in the same coroutine
        // frame.
        timedOut = true;
        // A timeout from an earlier generation must not stop the worker that replaced it. A busy
        // worker is not interrupted; its late reply is refused by the settled port.
        if (!alive.expired() && generation == generation_) stop();
        port->close();
    });
    timer->start(replyTimeout);
    // If the queue has been cut, push closes the port itself, so the wait below still ends.
    subSendPort_->push(detail::Request{std::move(operation), std::move(args), port});

    const std::optional<QVariantList> reply = co_await port->future();
    timer->stop();
    if (!alive.expired() && replyPort_ == port) replyPort_.reset();
    if (timedOut) throw AssertionError(QStringLiteral("timeout"));
    if (!reply) throw RemoteError(QStringLiteral("Isolate did not respond"), QStringLiteral("reply port closed"));
    co_return detail::valueOfReply(*reply);
}

void IsolateThread::pause() {
    if (!replyPort_) return;
    replyPort_->close();
    replyPort_.reset();
}

void IsolateThread::stop() {
    if (!worker_) return;
    // The worker finishes its current request and leaves at its next take().
    worker_->cut();
    worker_.reset();
}

}  // namespace iw::note
