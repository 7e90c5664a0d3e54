#pragma once
// A socket.io client for servers of the 2.x line: Engine.IO 3 over websocket only (no polling,
// no binary), the default namespace, and a reconnection manager. The address is
//   <origin>/socket.io/?<query>&EIO=3&transport=websocket
// Every timer runs on iw::clock(); the back-off's randomness comes from the options.
//
// Events (handlers get the data shown, null otherwise):
//   connecting                      the first opening starts
//   connect                         the server's 40 arrived
//   connect_timeout(ms)             no open packet within the connection time-out
//   connect_error(data)             the first opening failed (refused, websocket error, time-out)
//   reconnect_attempt(n), reconnecting(n)   attempt n starts (same address)
//   reconnect_error(data), reconnect(n)     attempt n failed / opened
//   reconnect_failed                all attempts failed; no more follow
//   error(data)                     the server's 44 arrived (it refused the connection)
//   disconnect(reason)              an open connection ended: "io server disconnect" and
//                                   "io client disconnect" do not reconnect; "transport close"
//                                   and "ping timeout" do
//   ping / pong                     2 sent / 3 received
// plus every event the server emits. Events emitted while not connected are dropped.

#include "socketio/reconnect_policy.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QWebSocket;

namespace iw {
class Timer;
}

namespace iw::sio {

using QueryItems = std::vector<std::pair<QString, QString>>;
using EventHandler = std::function<void(const nlohmann::ordered_json& data)>;

struct SocketOptions {
    ReconnectPolicy reconnection;
    std::chrono::milliseconds timeout{20000};
    std::function<double()> random;  // [0, 1); the system's generator when empty
};

// The websocket address: http(s) origins become ws(s); each query value is percent-encoded.
QUrl socketAddress(const QUrl& origin, const QueryItems& query);

class SocketIoClient final : public QObject {
    Q_OBJECT
public:
    SocketIoClient(QUrl origin, QueryItems query, SocketOptions options, QObject* parent = nullptr);
    ~SocketIoClient() override;

    // Handlers of one event run in the order they were added.
    void on(const QString& event, EventHandler handler);
    void off(const QString& event);

    // Opens the connection unless it is open or opening.
    void connect();
    // Ends the connection for good: a connected socket sends 41 first and reports
    // "io client disconnect"; pending reconnection stops.
    void close();
    void emitEvent(const QString& event);
    void emitEvent(const QString& event, const nlohmann::ordered_json& data);

    bool isConnected() const { return connected_; }

private:
    enum class Phase { closed, opening, open };

    void openTransport();
    void onText(const QString& text);
    void onOpenPacket(const nlohmann::ordered_json& handshake);
    void onTransportLost(const QString& error);
    void endConnection(const QString& reason);
    void onOpenFailed(const nlohmann::ordered_json& data);
    void onPingDue();
    void scheduleReconnect();
    void startAttempt();
    void dropTransport(bool graceful);
    void fire(const QString& event, const nlohmann::ordered_json& data = {});

    QUrl address_;
    SocketOptions options_;
    std::multimap<QString, EventHandler> handlers_;
    std::unique_ptr<QWebSocket> transport_;
    Phase phase_ = Phase::closed;
    bool connected_ = false;
    bool closedByUser_ = false;
    int attempt_ = 0;  // 0: the first opening; n: reconnection attempt n
    std::chrono::milliseconds pingInterval_{25000};
    std::chrono::milliseconds pingTimeout_{5000};
    std::unique_ptr<Timer> openTimer_;
    std::unique_ptr<Timer> pingTimer_;
    std::unique_ptr<Timer> pongTimer_;
    std::unique_ptr<Timer> reconnectTimer_;
};

}  // namespace iw::sio
