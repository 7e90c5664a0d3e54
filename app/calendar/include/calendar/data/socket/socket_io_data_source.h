#pragma once
// SocketIODataSource: the to-do module's subscription to the push socket's event "to-do"
// through its own SocketManager. It keeps the last connection state seen (-1 before any) and
// one listener, made at the first addSocketListener and bound to that call's callback: the
// callback runs on every "to-do" notice and whenever the state becomes 2. UI thread.

#include "sync_base/core/socket_manager.h"

#include <functional>
#include <memory>

namespace iw::calendar {

inline const QString todoSocketEvent = QStringLiteral("to-do");

class SocketIODataSource {
public:
    explicit SocketIODataSource(std::unique_ptr<sync_base::SocketManager> manager);

    // SocketManager::on: state 2 reaches the listeners already added when connected; "to-do"
    // is subscribed.
    void startSocket();
    // The last state becomes 0, the listener leaves the manager, "to-do" is unsubscribed.
    void stopSocket();
    // Adds the listener (made on the first call) to the manager once more.
    void addSocketListener(std::function<void()> onStartSync);
    int socketState() const { return socketState_; }

private:
    std::unique_ptr<sync_base::SocketManager> manager_;
    std::shared_ptr<sync_base::SocketIoListener> listener_;
    int socketState_ = -1;
};

class SocketRepository {
public:
    virtual ~SocketRepository() = default;
    virtual void startSocket() = 0;
    virtual void stopSocket() = 0;
    virtual void setOnStartSync(std::function<void()> onStartSync) = 0;
    virtual int getSocketState() const = 0;
};

class SocketRepositoryImpl final : public SocketRepository {
public:
    explicit SocketRepositoryImpl(std::shared_ptr<SocketIODataSource> source) : source_(std::move(source)) {}
    void startSocket() override { source_->startSocket(); }
    void stopSocket() override { source_->stopSocket(); }
    void setOnStartSync(std::function<void()> onStartSync) override { source_->addSocketListener(std::move(onStartSync)); }
    int getSocketState() const override { return source_->socketState(); }

private:
    std::shared_ptr<SocketIODataSource> source_;
};

}  // namespace iw::calendar
