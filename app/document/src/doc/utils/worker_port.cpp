#include "document/doc/utils/worker_port.h"

namespace iw::document {

void WorkerPort::Channel::send(const QVariant& value) {
    std::lock_guard lock(mutex_);
    if (!receiver_) return;
    // Under the lock the port cannot go before the message is posted; posted messages go with it.
    WorkerPort* to = receiver_;
    QMetaObject::invokeMethod(to, [to, value] { emit to->message(value); }, Qt::QueuedConnection);
}

WorkerPort::WorkerPort(QObject* parent) : QObject(parent), channel_(std::make_shared<Channel>()) {
    channel_->receiver_ = this;
}

WorkerPort::~WorkerPort() { close(); }

void WorkerPort::close() {
    std::lock_guard lock(channel_->mutex_);
    channel_->receiver_ = nullptr;
    channel_->stopped_ = true;
}

}  // namespace iw::document
