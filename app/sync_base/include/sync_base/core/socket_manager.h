#pragma once
// SocketManager: the adapter between the push socket client and the features that listen to
// one event name ("digest" for the knowledge base, "to-do", ...). It unpacks the server's
// envelope {"code", "msg", "data"} and hands the connection state, the data of successful
// envelopes and the errors to any number of listeners, in the order they were added. Every
// relay goes over a snapshot of the listener list, so a listener may add or remove listeners
// (itself too) from inside a callback: the snapshot's listeners all get that delivery, a new
// one the next. UI thread only.

#include "sync_base/core/push_socket_client.h"

#include "core/iw_error.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace iw::sync_base {

// An envelope whose code is not "200".
class SocketMessageException : public IwError {
public:
    SocketMessageException(QString msg, QString code);
    const QString& msg() const { return msg_; }
    const QString& code() const { return code_; }
    // "code:" + code + ",message:" + msg
    QString toString() const;

private:
    QString msg_;
    QString code_;
};

// A server's error envelope, or the client's own error object (a failed connection).
using SocketError = std::variant<SocketMessageException, nlohmann::ordered_json>;

struct SocketIoListener {
    std::function<void(int state)> onStateChange;
    std::function<void(const SocketError& error)> onError;
    std::function<void(const std::optional<nlohmann::ordered_json>& data)> onData;
};

class SocketManager {
public:
    explicit SocketManager(QString eventName, PushSocketClient& client = pushSocketClient());
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    const QString& eventName() const { return eventName_; }

    // Subscribes the event name on the client; when the connection is already up, the
    // listeners hear state 2 at once.
    void on();
    void off();
    // The first listener starts the relay of the client's states (repeats suppressed).
    void addListener(std::shared_ptr<SocketIoListener> listener);
    void removeListener(const std::shared_ptr<SocketIoListener>& listener);

private:
    void decodeEnvelope(const nlohmann::ordered_json& payload);
    template <class Call>
    void relay(Call call);

    QString eventName_;
    PushSocketClient& client_;
    std::vector<std::shared_ptr<SocketIoListener>> listeners_;
    BroadcastSubscription stateSubscription_;
    bool relayingStates_ = false;
    std::optional<int> lastState_;
    // Ends with the manager, so the client's callbacks never reach a manager that is gone.
    std::shared_ptr<SocketManager*> self_;
};

}  // namespace iw::sync_base
