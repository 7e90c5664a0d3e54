#include <plugin_note/common/isolate_utils.h>

#include "common/thread/worker_ports.h"

#include <plugin_note/common/thread/thread_errors.h>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace iw::note {
namespace {

std::unique_ptr<IsolateInstance>& instanceSlot() {
    static std::unique_ptr<IsolateInstance> slot;
    return slot;
}

// Runs on the library thread; every outcome becomes a reply, so nothing escapes the thread.
QCoro::Task<> answerThere(std::shared_ptr<detail::ReplyPort> port, IsolateSingle::AsyncOperation operation) {
    QVariantList reply;
    try {
        QCoro::Task<QVariant> running = operation();
        const QVariant value = co_await std::move(running);
        reply.append(value);
    } catch (...) {
        reply = detail::failureReply(std::current_exception());
    }
    port->send(reply);
}

QCoro::Task<QVariant> awaitReply(std::shared_ptr<detail::ReplyPort> port) {
    const std::optional<QVariantList> reply = co_await port->future();
    if (!reply) throw RemoteError(QStringLiteral("Isolate did not respond"), QStringLiteral("library thread ended"));
    co_return detail::valueOfReply(*reply);
}

}  // namespace

IsolateSingle::IsolateSingle() : context_(new QObject) {
    thread_.setObjectName(QStringLiteral("note library"));
    context_->moveToThread(&thread_);
    thread_.start();
}

IsolateSingle::~IsolateSingle() {
    thread_.quit();
    thread_.wait();
    // The thread has ended, so its object may go here; a deferred deletion at its end is not
    // always run when the process is already on its way out.
    delete context_;
}

QCoro::Task<QVariant> IsolateSingle::invokeMethod(NoteOperation operation, QVariantList args) {
    auto port = std::make_shared<detail::ReplyPort>();
    QMetaObject::invokeMethod(
        context_, [port, operation = std::move(operation), args = std::move(args)] {
            port->send(detail::replyTo(operation, args));
        },
        Qt::QueuedConnection);
    return awaitReply(port);
}

QCoro::Task<QVariant> IsolateSingle::invokeAsync(AsyncOperation operation) {
    auto port = std::make_shared<detail::ReplyPort>();
    QMetaObject::invokeMethod(
        context_, [port, operation = std::move(operation)] {
            [[maybe_unused]] QCoro::Task<> detached = answerThere(port, operation);
        },
        Qt::QueuedConnection);
    return awaitReply(port);
}

IsolateInstance& IsolateInstance::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new IsolateInstance());
    return *slot;
}

void IsolateInstance::reset() { instanceSlot().reset(); }

}  // namespace iw::note
