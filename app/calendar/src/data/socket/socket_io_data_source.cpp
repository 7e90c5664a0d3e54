/*
 * Turns socket traffic into sync requests: a change to state 2 and each received message both run
 * the callback, and the message content is only logged.
 */
#include "calendar/data/socket/socket_io_data_source.h"

#include <QDebug>

namespace iw::calendar {

SocketIODataSource::SocketIODataSource(std::unique_ptr<sync_base::SocketManager> manager) : manager_(std::move(manager)) {}

void SocketIODataSource::startSocket() { manager_->on(); }

void SocketIODataSource::stopSocket() {
    socketState_ = 0;
    if (listener_) manager_->removeListener(listener_);
    manager_->off();
}

void SocketIODataSource::addSocketListener(std::function<void()> onStartSync) {
    // The listener is built once. A later call adds the same object again, and the callback passed
    // then is ignored in favour of the first.
    if (!listener_) {
        listener_ = std::make_shared<sync_base::SocketIoListener>();
        listener_->onStateChange = [this, onStartSync](int state) {
            socketState_ = state;
            if (state == 2) onStartSync();
        };
        listener_->onError = [](const sync_base::SocketError&) { qDebug() << "SocketIoListener error"; };
        listener_->onData = [onStartSync](const std::optional<nlohmann::ordered_json>& data) {
            qDebug().noquote() << "SocketIoListener onReceive msg:" << QString::fromStdString(data ? data->dump() : "null");
            onStartSync();
        };
    }
    manager_->addListener(listener_);
}

}  // namespace iw::calendar
