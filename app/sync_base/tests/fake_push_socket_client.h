#pragma once
// A push socket client for the adapters' tests: it records what it is asked, keeps the
// registered listeners, and lets the test deliver payloads, errors and states.

#include "sync_base/core/push_socket_client.h"

#include <QStringList>

#include <map>
#include <vector>

namespace iw::sync_base::test {

class FakePushSocketClient : public PushSocketClient {
public:
    int state() const override { return state_; }
    bool isConnected() const override { return state_ == 2; }
    void connect() override {
        ++connects;
        calls.append(QStringLiteral("connect"));
    }
    void stop() override {
        ++stops;
        calls.append(QStringLiteral("stop"));
    }
    void setListener(const QString& eventName, ISocketListener listener) override { listeners[eventName] = std::move(listener); }
    void addEvent(const QString& eventName) override { calls.append(QStringLiteral("addEvent ") + eventName); }
    void disconnect(const QString& eventName) override { calls.append(QStringLiteral("disconnect ") + eventName); }
    BroadcastSubscription onStateChanged(std::function<void(int state)> listener) override {
        return states_.listen(std::move(listener));
    }

    // A state change as the client publishes it (delivered on the event loop).
    void publishState(int state) {
        state_ = state;
        states_.add(state);
    }
    void setStateQuietly(int state) { state_ = state; }
    void deliver(const QString& eventName, const nlohmann::ordered_json& payload) { listeners.at(eventName).onData(payload); }
    void fail(const QString& eventName, const nlohmann::ordered_json& error) { listeners.at(eventName).onError(error); }

    int connects = 0;
    int stops = 0;
    QStringList calls;
    std::map<QString, ISocketListener> listeners;

private:
    int state_ = 0;
    Broadcast<int> states_;
};

}  // namespace iw::sync_base::test
