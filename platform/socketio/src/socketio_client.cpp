/*
 * Drives one websocket through the phases closed, opening and open, and tells handlers about the
 * steps. connect() opens the transport; the open packet starts the pings, and the server's connect
 * frame then sets connected_, which emitEvent() requires. Failures and losses reach onOpenFailed()
 * or endConnection(), which drop the transport, fire the event and then ask scheduleReconnect()
 * for another attempt, unless closedByUser_ is set. Handlers run synchronously inside these
 * methods, so state is settled before an end is reported and checked again before reconnecting.
 */
#include "socketio/socketio_client.h"

#include "core/clock.h"
#include "socketio/packet.h"

#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

namespace iw::sio {

using nlohmann::ordered_json;

QUrl socketAddress(const QUrl& origin, const QueryItems& query) {
    QUrl address;
    address.setScheme(origin.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    address.setHost(origin.host());
    // port() is -1 when the origin names none, which setPort() takes as no port.
    address.setPort(origin.port());
    address.setPath(QStringLiteral("/socket.io/"));
    QStringList pairs;
    // Encoding keeps a & or = inside a value from splitting the item; StrictMode below then takes
    // the text as already encoded.
    for (const auto& [key, value] : query)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    pairs << QStringLiteral("EIO=3") << QStringLiteral("transport=websocket");
    address.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return address;
}

SocketIoClient::SocketIoClient(QUrl origin, QueryItems query, SocketOptions options, QObject* parent)
    : QObject(parent), address_(socketAddress(origin, query)), options_(std::move(options)) {
    if (!options_.random) options_.random = [] { return QRandomGenerator::global()->generateDouble(); };
    openTimer_ = clock().createTimer();
    pingTimer_ = clock().createTimer();
    pongTimer_ = clock().createTimer();
    reconnectTimer_ = clock().createTimer();
    QObject::connect(openTimer_.get(), &Timer::timeout, this, [this] {
        fire(QStringLiteral("connect_timeout"), options_.timeout.count());
        onOpenFailed("timeout");
    });
    QObject::connect(pingTimer_.get(), &Timer::timeout, this, &SocketIoClient::onPingDue);
    QObject::connect(pongTimer_.get(), &Timer::timeout, this, [this] { endConnection(QStringLiteral("ping timeout")); });
    QObject::connect(reconnectTimer_.get(), &Timer::timeout, this, &SocketIoClient::startAttempt);
}

SocketIoClient::~SocketIoClient() { dropTransport(false); }

void SocketIoClient::on(const QString& event, EventHandler handler) { handlers_.emplace(event, std::move(handler)); }

void SocketIoClient::off(const QString& event) { handlers_.erase(event); }

// Does nothing while a reconnection is pending, so the running back-off keeps its count.
void SocketIoClient::connect() {
    if (phase_ != Phase::closed || reconnectTimer_->isActive()) return;
    closedByUser_ = false;
    attempt_ = 0;
    fire(QStringLiteral("connecting"));
    openTransport();
}

void SocketIoClient::close() {
    // Set first: no reconnection is scheduled from here on, even if a handler called this while a
    // loss was being reported.
    closedByUser_ = true;
    reconnectTimer_->stop();
    const bool wasConnected = connected_;
    if (wasConnected && transport_) transport_->sendTextMessage(encodeDisconnect());
    connected_ = false;
    dropTransport(true);
    // Reported only if the connect frame had arrived; closing while still opening is silent.
    if (wasConnected) fire(QStringLiteral("disconnect"), "io client disconnect");
}

void SocketIoClient::emitEvent(const QString& event) {
    if (connected_) transport_->sendTextMessage(encodeEvent(event, nullptr));
}

void SocketIoClient::emitEvent(const QString& event, const ordered_json& data) {
    if (connected_) transport_->sendTextMessage(encodeEvent(event, &data));
}

void SocketIoClient::openTransport() {
    phase_ = Phase::opening;
    transport_ = std::make_unique<QWebSocket>();
    QWebSocket* socket = transport_.get();
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, &SocketIoClient::onText);
    // An error may be followed by disconnected; the first of them drops the transport, and with it
    // these connections, so one loss counts once.
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket] { onTransportLost(socket->errorString()); });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this] { onTransportLost(QStringLiteral("transport close")); });
    openTimer_->start(options_.timeout);
    socket->open(address_);
}

void SocketIoClient::onText(const QString& text) {
    const Frame frame = decodeFrame(text);
    switch (frame.kind) {
    case FrameKind::open: onOpenPacket(frame.data); break;
    case FrameKind::close: onTransportLost(QStringLiteral("transport close")); break;
    case FrameKind::pong:
        pongTimer_->stop();
        fire(QStringLiteral("pong"));
        // Starts the next interval once a ping is answered; if the timer is already running, an
        // extra pong does not push the next ping back.
        if (phase_ == Phase::open && !pingTimer_->isActive()) pingTimer_->start(pingInterval_);
        break;
    case FrameKind::connect:
        // A connect frame counts only after the open packet, and a repeated one is ignored.
        if (phase_ != Phase::open || connected_) break;
        connected_ = true;
        fire(QStringLiteral("connect"));
        break;
    case FrameKind::disconnect:
        closedByUser_ = true;  // the server ended the session: no reconnection
        connected_ = false;
        dropTransport(false);
        fire(QStringLiteral("disconnect"), "io server disconnect");
        break;
    case FrameKind::event: fire(frame.eventName, frame.data); break;
    case FrameKind::error: fire(QStringLiteral("error"), frame.data); break;
    case FrameKind::ping:
    case FrameKind::noop:
    case FrameKind::ignored: break;
    }
}

void SocketIoClient::onOpenPacket(const ordered_json& handshake) {
    if (phase_ != Phase::opening) return;
    phase_ = Phase::open;
    openTimer_->stop();
    if (handshake.is_object()) {
        // Keys missing from the handshake keep the values in force: 25000 and 5000 ms at first,
        // later those of an earlier handshake.
        pingInterval_ = std::chrono::milliseconds(handshake.value("pingInterval", pingInterval_.count()));
        pingTimeout_ = std::chrono::milliseconds(handshake.value("pingTimeout", pingTimeout_.count()));
    }
    pingTimer_->start(pingInterval_);
    // Resets the count before the handlers run and passes them the old number; the next loss
    // starts again at attempt 1.
    if (attempt_ > 0) fire(QStringLiteral("reconnect"), std::exchange(attempt_, 0));
}

void SocketIoClient::onPingDue() {
    if (phase_ != Phase::open) return;
    transport_->sendTextMessage(encodePing());
    fire(QStringLiteral("ping"));
    pongTimer_->start(pingTimeout_);
}

// The transport ended or failed: while opening that is a failed attempt, afterwards the end of
// an open connection.
void SocketIoClient::onTransportLost(const QString& error) {
    if (phase_ == Phase::opening) onOpenFailed(error.toStdString());
    else if (phase_ == Phase::open) endConnection(QStringLiteral("transport close"));
}

// A transport that opened but got no connect frame ends without a disconnect event, yet still
// reconnects.
void SocketIoClient::endConnection(const QString& reason) {
    if (phase_ != Phase::open) return;
    const bool wasConnected = std::exchange(connected_, false);
    dropTransport(false);
    if (wasConnected) fire(QStringLiteral("disconnect"), reason.toStdString());
    // The handler may have called close() or connect(); this flag and the phase check in
    // scheduleReconnect() cover both.
    if (!closedByUser_) scheduleReconnect();
}

void SocketIoClient::onOpenFailed(const ordered_json& data) {
    dropTransport(false);
    fire(attempt_ == 0 ? QStringLiteral("connect_error") : QStringLiteral("reconnect_error"), data);
    if (!closedByUser_) scheduleReconnect();
}

void SocketIoClient::scheduleReconnect() {
    if (!options_.reconnection.enabled || phase_ != Phase::closed || reconnectTimer_->isActive()) return;
    // With attempts = 5, counts 0 to 4 arm the timer for attempts 1 to 5; the failure of attempt 5
    // ends the series.
    if (attempt_ >= options_.reconnection.attempts) {
        attempt_ = 0;
        fire(QStringLiteral("reconnect_failed"));
        return;
    }
    reconnectTimer_->start(reconnectDelay(attempt_ + 1, options_.random(), options_.reconnection));
}

void SocketIoClient::startAttempt() {
    if (closedByUser_ || phase_ != Phase::closed) return;
    ++attempt_;
    fire(QStringLiteral("reconnect_attempt"), attempt_);
    fire(QStringLiteral("reconnecting"), attempt_);
    if (closedByUser_ || phase_ != Phase::closed) return;  // a handler may have closed or opened us
    openTransport();
}

void SocketIoClient::dropTransport(bool graceful) {
    openTimer_->stop();
    pingTimer_->stop();
    pongTimer_->stop();
    phase_ = Phase::closed;
    if (!transport_) return;
    // This can run inside one of the socket's own signals, so the socket is released here and
    // deleted later by the event loop, not by the unique_ptr.
    QWebSocket* socket = transport_.release();
    // Cuts the old socket off from this client: a late signal from it could otherwise be taken for
    // the loss of a newer transport.
    socket->disconnect(this);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        // Pending frames (our 41) and the close frame go out before the socket goes.
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

void SocketIoClient::fire(const QString& event, const ordered_json& data) {
    // Works on copies, since on() or off() called by a handler changes handlers_ during the round.
    std::vector<EventHandler> matching;
    const auto [first, last] = handlers_.equal_range(event);
    for (auto it = first; it != last; ++it) matching.push_back(it->second);
    // A handler may close or replace this client; later handlers of the same event still run.
    for (const EventHandler& handler : matching) handler(data);
}

}  // namespace iw::sio
