/*
 * Listens to the events of one task, passes them to a callback and keeps the first final result
 * for a coroutine to await. A final event and an outside caller, such as a cancel, both end in
 * finish(), which unsubscribes, stores the result and then signals the waiter.
 */
#include "oss_client/oss_task_watch.h"

#include "oss_client/oss_client.h"

#include "core/copy_of.h"

#include <qcoro/qcorosignal.h>

namespace iw::oss {

OssTaskWatch::OssTaskWatch(QString taskId, std::function<void(const OssResult& event)> onEvent)
    : taskId_(std::move(taskId)) {
    subscription_ = OssClient::instance().listen(taskId_, [this, onEvent = std::move(onEvent)](const OssResult& event) {
        onEvent(event);
        if (event.isFinal()) finish(event);
    });
}

OssTaskWatch::~OssTaskWatch() { stopListening(); }

void OssTaskWatch::finish(OssResult result) {
    stopListening();
    // The first result wins; a later one is dropped and emits nothing.
    if (result_) return;
    result_ = std::move(result);
    emit finished();
}

QCoro::Task<OssResult> OssTaskWatch::finalResult() {
    // A result that came before the call is returned at once, since its signal has already gone by
    // and waiting would never end.
    if (!result_) co_await qCoro(this, &OssTaskWatch::finished);
    co_return copyOf(*result_);
}

void OssTaskWatch::stopListening() {
    if (subscription_) OssClient::instance().stopListening(taskId_, *subscription_);
    subscription_.reset();
}

}  // namespace iw::oss
