#include <plugin_note/common/isolate_utils.h>

#include "common/thread/worker_ports.h"

#include <plugin_note/common/thread/thread_errors.h>

#include <qcoro/qcorofuture.h>

#include <thread>
#include <utility>

namespace iw::note {
namespace {

std::unique_ptr<IsolateInstance>& instanceSlot() {
    static std::unique_ptr<IsolateInstance> slot;
    return slot;
}

}  // namespace

IsolateSingle::IsolateSingle() : queue_(std::make_shared<detail::RequestQueue>()) {
    std::thread([queue = queue_] { detail::serve(queue); }).detach();
}

IsolateSingle::~IsolateSingle() { queue_->cut(); }

QCoro::Task<QVariant> IsolateSingle::invokeMethod(NoteOperation operation, QVariantList args) {
    auto port = std::make_shared<detail::ReplyPort>();
    queue_->push(detail::Request{std::move(operation), std::move(args), port});
    const std::optional<QVariantList> reply = co_await port->future();
    if (!reply) throw RemoteError(QStringLiteral("Isolate did not respond"), QStringLiteral("library thread ended"));
    co_return detail::valueOfReply(*reply);
}

IsolateInstance& IsolateInstance::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new IsolateInstance());
    return *slot;
}

void IsolateInstance::reset() { instanceSlot().reset(); }

}  // namespace iw::note
