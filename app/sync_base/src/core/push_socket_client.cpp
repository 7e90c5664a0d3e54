/*
 * Puts the PushSocketClient interface over a SocketManagerClient by passing the calls on. One
 * adapter class serves two uses: pushSocketClient() shares a single adapter that looks the
 * process's client up at each call, and pushSocketClientOver() makes a new one bound to the given
 * client.
 */
#include "sync_base/core/push_socket_client.h"

#include <QObject>

#include <memory>

namespace iw::sync_base {
namespace {

class ClientAdapter final : public PushSocketClient {
public:
    explicit ClientAdapter(SocketManagerClient* client = nullptr) : client_(client) {}

    int state() const override { return client().state(); }
    bool isConnected() const override { return client().isConnected(); }
    void connect() override { client().connect(); }
    void stop() override { client().stop(); }
    void setListener(const QString& eventName, ISocketListener listener) override {
        client().setListener(eventName, std::move(listener));
    }
    void addEvent(const QString& eventName) override { client().addEvent(eventName); }
    void disconnect(const QString& eventName) override { client().disconnect(eventName); }

    BroadcastSubscription onStateChanged(std::function<void(int state)> listener) override {
        // The connection lives as long as its context object, which the subscription owns.
        auto context = std::make_shared<QObject>();
        QObject::connect(&client(), &SocketManagerClient::stateChanged, context.get(), std::move(listener));
        // Running this lambda lets go of the context; with the last reference gone the QObject
        // dies and Qt drops the connection.
        return BroadcastSubscription([context]() mutable { context.reset(); });
    }

private:
    // None: the process's client, taken at each use.
    SocketManagerClient& client() const { return client_ ? *client_ : SocketManagerClient::_getInstance(); }

    SocketManagerClient* client_;
};

}  // namespace

PushSocketClient& pushSocketClient() {
    static ClientAdapter client;
    return client;
}

// The adapter keeps a bare pointer, so the client must outlive it.
std::unique_ptr<PushSocketClient> pushSocketClientOver(SocketManagerClient& client) { return std::make_unique<ClientAdapter>(&client); }

}  // namespace iw::sync_base
