#pragma once
// A scripted Engine.IO 3 / socket.io peer on 127.0.0.1 (QWebSocketServer on the test's event
// loop). By default it greets each connection with an open packet and 40, and answers pings;
// the test changes that, sends frames, drops connections or stops listening. It keeps no time
// of its own: the client's timers run on the fake clock.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWebSocketServer>

#include <memory>
#include <vector>

class QWebSocket;

namespace iw::test {

class ScriptedEioPeer final : public QObject {
    Q_OBJECT
public:
    ScriptedEioPeer();
    ~ScriptedEioPeer() override;

    QUrl origin() const;  // http://127.0.0.1:<port>
    quint16 port() const { return port_; }

    // What a new connection gets: the open packet (empty: none) and then 40 (when connect).
    void setGreeting(QString openPacket, bool connect = true);
    static QString openPacket(int pingInterval, int pingTimeout);
    void setAnswersPings(bool answers) { answersPings_ = answers; }

    // Stops listening (connections are refused) or listens again on the same port.
    void stopListening();
    void listenAgain();

    void send(const QString& frame);       // to the newest connection
    void sendToAll(const QString& frame);  // to every open connection (several clients at once)
    void dropConnections();           // aborts every connection

    int connectionCount() const { return connectionCount_; }
    const std::vector<QUrl>& requestUrls() const { return requestUrls_; }
    const QStringList& received() const { return received_; }  // frames from the client, in order

private:
    void onConnection();

    QWebSocketServer server_;
    quint16 port_ = 0;
    QString openPacket_;
    bool connect_ = true;
    bool answersPings_ = true;
    std::vector<QWebSocket*> sockets_;
    std::vector<QUrl> requestUrls_;
    QStringList received_;
    int connectionCount_ = 0;
};

}  // namespace iw::test
