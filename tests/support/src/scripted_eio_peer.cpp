/*
 * Plays the server side of Engine.IO over WebSocket with frames the test dictates. Each new
 * connection gets the current greeting, and everything it sends lands in received_. Sockets stay
 * in sockets_, oldest first, until they disconnect. All of it runs on Qt signals, so the test must
 * keep an event loop turning.
 */
#include "test_support/scripted_eio_peer.h"

#include <QWebSocket>

#include <stdexcept>

namespace iw::test {

ScriptedEioPeer::ScriptedEioPeer()
    : server_(QStringLiteral("scripted-eio-peer"), QWebSocketServer::NonSecureMode),
      openPacket_(openPacket(25000, 5000)) {
    if (!server_.listen(QHostAddress::LocalHost)) throw std::runtime_error("scripted peer: cannot listen on 127.0.0.1");
    // The system picks the port; keeping it lets listenAgain() return to the same address after
    // stopListening().
    port_ = server_.serverPort();
    connect(&server_, &QWebSocketServer::newConnection, this, &ScriptedEioPeer::onConnection);
}

ScriptedEioPeer::~ScriptedEioPeer() {
    for (QWebSocket* socket : sockets_) {
        // Disconnecting first keeps abort() from running the disconnected handler, which would
        // erase from sockets_ during this loop.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

QUrl ScriptedEioPeer::origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

void ScriptedEioPeer::setGreeting(QString openPacket, bool connect) {
    openPacket_ = std::move(openPacket);
    connect_ = connect;
}

// The leading 0 is the Engine.IO type for "open"; both times are in milliseconds.
QString ScriptedEioPeer::openPacket(int pingInterval, int pingTimeout) {
    return QStringLiteral(R"(0{"sid":"scripted","upgrades":[],"pingInterval":%1,"pingTimeout":%2})")
        .arg(pingInterval)
        .arg(pingTimeout);
}

void ScriptedEioPeer::stopListening() { server_.close(); }

void ScriptedEioPeer::listenAgain() {
    if (!server_.listen(QHostAddress::LocalHost, port_)) throw std::runtime_error("scripted peer: port taken");
}

// Reaches only the newest connection and does nothing when there is none.
void ScriptedEioPeer::send(const QString& frame) {
    if (!sockets_.empty()) sockets_.back()->sendTextMessage(frame);
}

void ScriptedEioPeer::sendToAll(const QString& frame) {
    for (QWebSocket* socket : sockets_) socket->sendTextMessage(frame);
}

void ScriptedEioPeer::dropConnections() {
    for (QWebSocket* socket : std::exchange(sockets_, {})) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void ScriptedEioPeer::onConnection() {
    while (QWebSocket* socket = server_.nextPendingConnection()) {
        ++connectionCount_;
        sockets_.push_back(socket);
        requestUrls_.push_back(socket->requestUrl());
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& frame) {
            received_ << frame;
            // "2" is a ping and "3" its pong; with answersPings_ off the client sees a silent
            // server.
            if (frame == QLatin1String("2") && answersPings_) socket->sendTextMessage(QStringLiteral("3"));
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            std::erase(sockets_, socket);
            socket->deleteLater();
        });
        if (!openPacket_.isEmpty()) socket->sendTextMessage(openPacket_);
        // "40" accepts the Socket.IO connection. An empty open packet suppresses it too, whatever
        // connect_ says.
        if (!openPacket_.isEmpty() && connect_) socket->sendTextMessage(QStringLiteral("40"));
    }
}

}  // namespace iw::test
