/*
 * Keeps one push socket to the server, acknowledges what it pushes and hands it to the listeners
 * of subscribed events. connect goes through bindEvent, which builds a newly signed socket and
 * attaches its handlers unless the present one is still in use. Those handlers feed setState,
 * onMessage and reportError. Heartbeats and failures re-arm a delayed connect, which _close
 * cancels. An event reaches its listener only if addEvent has subscribed its name and setListener
 * has stored a listener for it.
 */
#include "lib_base/socket_manager_client.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/push_address.h"
#include "lib_base/push_service.h"

#include <QCoreApplication>
#include <QDebug>

namespace iw {
namespace {

using nlohmann::ordered_json;

const QString serverMessage = QStringLiteral("ServerMessage");
const QString pushedEvents[] = {serverMessage, QStringLiteral("to-do"), QStringLiteral("digest")};
const QString acknowledgement = QStringLiteral("Received");

// A JSON string gives its bare text, without quotes; other payloads give compact JSON. The replace
// handler matters because dump would otherwise throw on invalid UTF-8, and this text is built
// inside socket handlers.
QString payloadText(const ordered_json& payload) {
    if (payload.is_string()) return QString::fromStdString(payload.get<std::string>());
    return QString::fromStdString(payload.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

PushSocketSources& processSources() {
    static PushSocketSources sources;
    return sources;
}

// Returns a reference to the pointer itself, so that _getInstance can fill the slot and the exit
// routine can empty it.
SocketManagerClient*& instanceSlot() {
    static SocketManagerClient* instance = nullptr;
    return instance;
}

}  // namespace

// Has to run before the first _getInstance: the instance takes a copy of the sources when it is
// built, so later changes do not reach it.
void SocketManagerClient::setProcessSources(PushSocketSources sources) { processSources() = std::move(sources); }

SocketManagerClient& SocketManagerClient::_getInstance() {
    SocketManagerClient*& instance = instanceSlot();
    if (!instance) {
        instance = new SocketManagerClient(processSources(), push_service::createOps());
        // Qt runs this while the QCoreApplication is being destroyed, so the socket does not
        // outlive it. The exchange empties the slot before the delete, which leaves no dangling
        // pointer behind.
        qAddPostRoutine([] { delete std::exchange(instanceSlot(), nullptr); });
    }
    return *instance;
}

SocketManagerClient::SocketManagerClient(PushSocketSources sources, sio::SocketOptions socketOptions, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), socketOptions_(std::move(socketOptions)) {}

SocketManagerClient::~SocketManagerClient() {
    // The delayed connect and the socket's handlers capture this, so both go first, while the
    // other members still exist.
    handler_.dispose();
    socket_.reset();
}

void SocketManagerClient::connect() {
    // The result can be ignored for the pointer's sake: false means an existing socket was kept,
    // true that a new one was made, so socket_ is set either way.
    bindEvent();
    socket_->connect();
}

bool SocketManagerClient::bindEvent() {
    ALog(QStringLiteral("connect ======================================null"));
    if (socket_) {
        // A socket that is connected or connecting is kept as it is. Only one whose state fell to
        // disconnected is replaced, which is why reportError sets that state before it arms the
        // next connect.
        if (state_ != disconnected) {
            ALog(QStringLiteral("current state:state=%1 isConnect=%2,can't connect")
                     .arg(state_)
                     .arg(socket_->isConnected() ? QStringLiteral("true") : QStringLiteral("false")));
            return false;
        }
        state_ = connecting;  // not announced: the new socket's own events follow at once
    }
    // Has to precede _createSocket: it lets go of the old socket and also cancels a pending
    // delayed connect, which this attempt replaces.
    _close();
    _createSocket();
    _registerSystemEvents();
    for (const QString& name : pushedEvents) {
        ALog(QStringLiteral("customEvent=") + name);
        socket_->off(name);
        socket_->on(name, [this, name](const ordered_json& payload) { onMessage(name, payload); });
    }
    ALog(QStringLiteral("go connect"));
    return true;
}

void SocketManagerClient::stop() {
    ALog(QStringLiteral("stop"));
    _close();
}

// Drops one event name and closes the socket once no name is left. The listener stays in
// listeners_, so a later addEvent with the same name uses it again.
void SocketManagerClient::disconnect(const QString& eventName) {
    subscribed_.removeAll(eventName);
    ALog(QStringLiteral("disconnect:appName=%1 appList=%2").arg(eventName).arg(subscribed_.size()));
    if (subscribed_.isEmpty()) _close();
}

void SocketManagerClient::addEvent(const QString& eventName) {
    // One entry per name keeps reportError from calling the same listener twice.
    if (!subscribed_.contains(eventName)) subscribed_.append(eventName);
}

void SocketManagerClient::setListener(const QString& eventName, ISocketListener listener) {
    ALog(QStringLiteral("setListener:appName=%1 listener=ISocketListener").arg(eventName));
    listeners_[eventName] = std::move(listener);
    ALog(QStringLiteral("Listeners=%1").arg(listeners_.size()));
}

QString SocketManagerClient::getRandomCode() {
    // Normally the code of the latest socket, set by _createSocket. Asked for earlier, it makes
    // one, and _createSocket then replaces it.
    if (!randomCode_) randomCode_ = push_service::random();
    return *randomCode_;
}

void SocketManagerClient::sendMsg(const QString& eventName) {
    ALog(QStringLiteral("sendMsg:event=%1 msg=%2").arg(eventName, acknowledgement));
    if (!socket_) return;
    // "ServerMessage" is answered under the name "ClientMessage"; other events are answered under
    // their own name, so "digest" gets "digest" with the text "Received".
    socket_->emitEvent(eventName == serverMessage ? QStringLiteral("ClientMessage") : eventName,
                       acknowledgement.toStdString());
}

// Needs both the last announced state and the socket's own answer, since state_ alone can lag
// behind the socket.
bool SocketManagerClient::isConnected() const { return state_ == connected && socket_ && socket_->isConnected(); }

void SocketManagerClient::_close() {
    ALog(QStringLiteral("go close"));
    if (socket_) {
        // The socket may be closed from inside one of its own handlers: it goes once they return.
        sio::SocketIoClient* old = socket_.release();
        // socket_ is already null here, so a handler that close() triggers finds no socket, and
        // sendMsg returns early.
        old->close();
        old->deleteLater();
    }
    handler_.dispose();
}

// The address: a new random code, the signature over token, device and client id, and random
// code, and the push host of the current server. Never logged: it carries token and signature.
void SocketManagerClient::_createSocket() {
    // Stored as a member so that getRandomCode returns the code this socket was signed with.
    randomCode_ = push_service::random();
    const QString token = sources_.token();
    const QString type = push_service::deviceType() + sources_.clientId();
    // The parts are joined by underscores: token "T", type "D1" and random code "R" sign "T_D1_R".
    // The query below has to carry these same values, or the signature would not fit them.
    const QString sign = push_service::signData(token + QLatin1Char('_') + type + QLatin1Char('_') + *randomCode_,
                                                sources_.signingKey());
    const QUrl host(_getSocketUrl(sources_));
    socket_ = std::make_unique<sio::SocketIoClient>(
        host, sio::QueryItems{{"token", token}, {"type", type}, {"random", *randomCode_}, {"sign", sign}}, socketOptions_);
}

void SocketManagerClient::_registerSystemEvents() {
    ALog(QStringLiteral("registerSystemEvents"));
    auto toState = [this](int state) { return [this, state](const ordered_json&) { setState(state); }; };
    socket_->on(QStringLiteral("connect"), toState(connected));
    socket_->on(QStringLiteral("connecting"), toState(connecting));
    socket_->on(QStringLiteral("connect_timeout"), toState(disconnected));
    socket_->on(QStringLiteral("disconnect"), toState(disconnected));
    socket_->on(QStringLiteral("reconnecting"), toState(connecting));
    for (const QString& failure : {QStringLiteral("connect_error"), QStringLiteral("error"), QStringLiteral("reconnect_error")})
        socket_->on(failure, [this](const ordered_json& data) { reportError(data); });
    // The reply has to leave on the socket that received the pong; by then socket_ may be null or
    // point to a newer one.
    sio::SocketIoClient* socket = socket_.get();
    socket_->on(QStringLiteral("pong"), [socket](const ordered_json&) {
        socket->emitEvent(QStringLiteral("morvo_ping"));
        qDebug() << "onPong";
    });
    socket_->on(QStringLiteral("morvo_ping"), [this](const ordered_json&) { _reconnectTask(); });
}

void SocketManagerClient::reportError(const ordered_json& data) {
    // Comes before the delayed connect is armed: bindEvent refuses to replace a socket whose state
    // is not disconnected.
    setState(disconnected);
    ALog(QStringLiteral("connect_error:") + payloadText(data));
    _reconnectTask();
    for (const QString& name : subscribed_) {
        const auto listener = listeners_.find(name);
        if (listener != listeners_.end() && listener->second.onError) listener->second.onError(data);
    }
}

// A watchdog: each server heartbeat and each failure moves the fresh connect 32 s ahead.
void SocketManagerClient::_reconnectTask() {
    ALog(QStringLiteral("reconnectTask =="));
    // Cancels the earlier timer, so at most one connect is pending however many heartbeats arrive.
    handler_.dispose();
    handler_.postDelay([this] {
        try {
            connect();
        } catch (...) {
            // The timer callback runs with no caller that could catch an exception, so it is
            // reported here.
            reportToGuardedContext(std::current_exception());
        }
    });
}

void SocketManagerClient::onMessage(const QString& eventName, const ordered_json& payload) {
    ALog(eventName + QStringLiteral(":Ack=") + payloadText(payload));
    // Acknowledged before the subscription check, so the server gets its answer even if nobody
    // listens. A "digest" without a subscription is answered and then dropped.
    sendMsg(eventName);
    if (!subscribed_.contains(eventName)) return;
    const auto listener = listeners_.find(eventName);
    if (listener != listeners_.end() && listener->second.onData) listener->second.onData(payload);
}

void SocketManagerClient::setState(int state) {
    state_ = state;
    emit stateChanged(state);
}

}  // namespace iw
