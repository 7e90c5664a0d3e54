/*
 * Listens to one named event of the push socket and hands its messages, errors and connection
 * states to the registered listeners. A raw payload goes through decodeEnvelope, which unwraps the
 * JSON envelope and relays either its data or an error. The socket callbacks are set once in the
 * constructor, while on() and off() add and drop the event at the client. Listeners belong in
 * place before on(), which may report a state at once.
 */
#include "sync_base/core/socket_manager.h"

#include "lib_base/alog.h"

namespace iw::sync_base {

using nlohmann::ordered_json;

// The base is built first, while msg and code are still intact; after that they are moved into the
// members. Code "500" with msg "busy" gives the text "code:500,message:busy".
SocketMessageException::SocketMessageException(QString msg, QString code)
    : IwError(QStringLiteral("code:%1,message:%2").arg(code, msg)), msg_(std::move(msg)), code_(std::move(code)) {}

QString SocketMessageException::toString() const { return QString::fromUtf8(what()); }

SocketManager::SocketManager(QString eventName, PushSocketClient& client)
    : eventName_(std::move(eventName)), client_(client), self_(std::make_shared<SocketManager*>(this)) {
    // The client may keep the callbacks longer than this object lives. They hold a weak reference,
    // so a late message finds nothing to lock and is dropped.
    const std::weak_ptr<SocketManager*> weak = self_;
    client_.setListener(eventName_, ISocketListener{
                                        .onError =
                                            [weak](const ordered_json& error) {
                                                if (const auto self = weak.lock())
                                                    (*self)->relay([&](SocketIoListener& listener) { listener.onError(SocketError(error)); });
                                            },
                                        .onData =
                                            [weak](const ordered_json& payload) {
                                                if (const auto self = weak.lock()) (*self)->decodeEnvelope(payload);
                                            },
                                    });
}

template <class Call>
void SocketManager::relay(Call call) {
    // The loop runs over a copy, so a listener may add or remove listeners during its call. One
    // removed in the middle of a relay still gets that relay.
    const std::vector<std::shared_ptr<SocketIoListener>> snapshot = listeners_;
    for (const std::shared_ptr<SocketIoListener>& listener : snapshot) call(*listener);
}

void SocketManager::decodeEnvelope(const ordered_json& payload) {
    // The payload has to be a JSON string whose text is itself JSON, hence the second parse below.
    // Another type or an empty text is dropped without a log line.
    if (!payload.is_string() || payload.get_ref<const std::string&>().empty()) return;
    ordered_json envelope;
    try {
        envelope = ordered_json::parse(payload.get_ref<const std::string&>());
    } catch (const ordered_json::exception& error) {
        ALog(QStringLiteral("SocketManager %1: undecodable message: %2").arg(eventName_, QString::fromUtf8(error.what())), ALogMode::warning);
        return;
    }
    if (!envelope.is_object()) return;
    const auto code = envelope.find("code");
    // Success is the text "200"; a number 200 fails is_string and ends in the warning below. An
    // envelope without "data" hands on an empty optional, while "data": null hands on a JSON null.
    if (code != envelope.end() && code->is_string() && code->get_ref<const std::string&>() == "200") {
        std::optional<ordered_json> data;
        if (const auto found = envelope.find("data"); found != envelope.end()) data = *found;
        relay([&](SocketIoListener& listener) { listener.onData(data); });
        return;
    }
    const auto msg = envelope.find("msg");
    if (code == envelope.end() || msg == envelope.end() || !code->is_string() || !msg->is_string()) {
        ALog(QStringLiteral("SocketManager %1: an envelope without a text code and msg is dropped").arg(eventName_), ALogMode::warning);
        return;
    }
    const SocketMessageException error(QString::fromStdString(msg->get<std::string>()), QString::fromStdString(code->get<std::string>()));
    relay([&](SocketIoListener& listener) { listener.onError(SocketError(error)); });
}

void SocketManager::on() {
    // A connection that is already up sends no new signal, so the listeners are told of it here.
    if (client_.state() == SocketManagerClient::connected && client_.isConnected()) {
        const int state = client_.state();
        relay([&](SocketIoListener& listener) { listener.onStateChange(state); });
    }
    client_.addEvent(eventName_);
}

// The listeners and the state subscription stay, so state changes still reach the listeners until
// removeListener.
void SocketManager::off() { client_.disconnect(eventName_); }

void SocketManager::addListener(std::shared_ptr<SocketIoListener> listener) {
    // One subscription, made with the first listener, feeds them all; one for each listener would
    // relay a state several times.
    if (!relayingStates_) {
        relayingStates_ = true;
        stateSubscription_ = client_.onStateChanged([this](int state) {
            // The same state signalled twice in a row is relayed once.
            if (state == lastState_) return;
            lastState_ = state;
            relay([&](SocketIoListener& each) { each.onStateChange(state); });
        });
    }
    listeners_.push_back(std::move(listener));
}

// Matches by pointer, so the caller must pass the shared_ptr it added; an unknown one changes
// nothing.
void SocketManager::removeListener(const std::shared_ptr<SocketIoListener>& listener) {
    std::erase(listeners_, listener);
}

}  // namespace iw::sync_base
