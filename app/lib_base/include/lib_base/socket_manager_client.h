#pragma once
// The push socket client: one socket.io connection that carries the cloud's pushes. It builds
// the signed address, keeps the connection alive with an application heartbeat ("morvo_ping")
// and a 32 s watchdog, acknowledges every pushed message, and hands each one to the listener of
// its event name. The socket service decides when it runs and calls connect and stop.
//
// State: 0 disconnected, 1 connecting, 2 connected; every change goes out on stateChanged.
// The socket address carries the token and signature, so it is never logged.
// UI thread only.

#include "lib_base/delayed_task_handler.h"
#include "lib_base/push_socket_sources.h"
#include "socketio/socketio_client.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace iw {

// The subscriber of one event name: the error callback gets what the socket reported, the
// data callback the payload of a pushed event as received.
struct ISocketListener {
    std::function<void(const nlohmann::ordered_json& error)> onError;
    std::function<void(const nlohmann::ordered_json& data)> onData;
};

class SocketManagerClient final : public QObject {
    Q_OBJECT
public:
    enum State { disconnected = 0, connecting = 1, connected = 2 };

    // The process-wide client; its sources must be set (setProcessSources) before first use.
    static SocketManagerClient& _getInstance();
    static void setProcessSources(PushSocketSources sources);

    explicit SocketManagerClient(PushSocketSources sources, sio::SocketOptions socketOptions, QObject* parent = nullptr);
    ~SocketManagerClient() override;

    // Builds a fresh socket unless one is connected or connecting, then asks it to connect.
    // Throws PushAddressError when no push host fits (the old socket is closed by then).
    void connect();
    void stop();
    // Unsubscribes the event name; closes when no name is left.
    void disconnect(const QString& eventName);
    void addEvent(const QString& eventName);
    void setListener(const QString& eventName, ISocketListener listener);
    // The random code of the current socket; made and kept when there is none yet.
    QString getRandomCode();
    // Acknowledges one event with "Received".
    void sendMsg(const QString& eventName);

    int state() const { return state_; }
    // State 2 and a socket that reports itself connected.
    bool isConnected() const;
    const QStringList& subscribedEvents() const { return subscribed_; }

signals:
    void stateChanged(int state);

private:
    bool bindEvent();
    void _close();
    void _createSocket();
    void _registerSystemEvents();
    void _reconnectTask();
    void onMessage(const QString& eventName, const nlohmann::ordered_json& payload);
    void reportError(const nlohmann::ordered_json& data);
    void setState(int state);

    PushSocketSources sources_;
    sio::SocketOptions socketOptions_;
    std::unique_ptr<sio::SocketIoClient> socket_;
    int state_ = disconnected;
    QStringList subscribed_;
    std::map<QString, ISocketListener> listeners_;
    std::optional<QString> randomCode_;
    Handler handler_;
};

}  // namespace iw
