#pragma once
// The real socket.io 2.x server of tests/peers, started by a test on 127.0.0.1 and stopped by
// its process id. It reports what it sees as JSON lines, which the test reads back; commands
// go to its standard input. available() is false when Node or the installed peers are missing.

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <nlohmann/json.hpp>

#include <chrono>
#include <vector>

namespace iw::test {

struct NodePeerSettings {
    QString key;
    QString token;
    QString clientId;
    int pingInterval = 25000;
    int pingTimeout = 60000;
};

class NodeSocketIoPeer {
public:
    static bool available();

    // Starts the server on the port (0: any free one) and waits until it listens.
    explicit NodeSocketIoPeer(NodePeerSettings settings, quint16 port = 0);
    ~NodeSocketIoPeer();

    quint16 port() const { return port_; }
    QUrl origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

    // Emits an event to every connected client.
    void emitEvent(const QString& name, const nlohmann::json& data);
    // Kills the server process (by its id) and waits for it to end.
    void kill();

    // The reports so far, each a JSON object with an "event" member.
    const std::vector<nlohmann::json>& reports();
    // The reports of one kind; waits (spinning the event loop) until there are at least `count`.
    std::vector<nlohmann::json> waitFor(const std::string& event, std::size_t count = 1,
                                        std::chrono::milliseconds bound = std::chrono::seconds(10));

private:
    void readReports();

    QProcess process_;
    QByteArray pending_;
    std::vector<nlohmann::json> reports_;
    quint16 port_ = 0;
};

}  // namespace iw::test
