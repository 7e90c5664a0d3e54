#pragma once
// What the push socket adapters use of the process's push socket client (SocketManagerClient):
// its state (0 disconnected, 1 connecting, 2 connected) and changes of it, connecting and
// stopping, and the event names it delivers. Tests put a fake behind it.

#include "lib_base/broadcast.h"
#include "lib_base/socket_manager_client.h"

#include <QString>

#include <functional>
#include <memory>

namespace iw::sync_base {

class PushSocketClient {
public:
    virtual ~PushSocketClient() = default;

    virtual int state() const = 0;
    // State 2 and a socket that reports itself connected.
    virtual bool isConnected() const = 0;
    virtual void connect() = 0;
    virtual void stop() = 0;
    virtual void setListener(const QString& eventName, ISocketListener listener) = 0;
    virtual void addEvent(const QString& eventName) = 0;
    // Unsubscribes the name; the client closes when none is left.
    virtual void disconnect(const QString& eventName) = 0;
    // Every state the client publishes, until the subscription ends.
    [[nodiscard]] virtual BroadcastSubscription onStateChanged(std::function<void(int state)> listener) = 0;
};

// SocketManagerClient::_getInstance() behind the interface.
PushSocketClient& pushSocketClient();
// The given client behind the interface (a test's own client); the client outlives it.
std::unique_ptr<PushSocketClient> pushSocketClientOver(SocketManagerClient& client);

}  // namespace iw::sync_base
