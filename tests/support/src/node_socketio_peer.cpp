/*
 * Drives a Socket.IO server in a node child process through JSON lines: commands go to its
 * standard input, reports come back on its standard output. Reports collect in reports_ for the
 * peer's whole life, and both reports() and waitFor() first take in what has arrived. The
 * constructor itself uses waitFor() to learn the port.
 */
#include "test_support/node_socketio_peer.h"

#include "peers_folder.h"

#include "test_support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <signal.h>

#include <stdexcept>

namespace iw::test {

bool NodeSocketIoPeer::available() {
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
           QFileInfo(peersFolder() + QStringLiteral("/node_modules/socket.io")).isDir();
}

NodeSocketIoPeer::NodeSocketIoPeer(NodePeerSettings settings, quint16 port) {
    process_.setProgram(QStandardPaths::findExecutable(QStringLiteral("node")));
    process_.setArguments({peersFolder() + QStringLiteral("/socketio_peer.js"), QStringLiteral("--port"), QString::number(port),
                           QStringLiteral("--key"), settings.key, QStringLiteral("--token"), settings.token,
                           QStringLiteral("--client-id"), settings.clientId, QStringLiteral("--ping-interval"),
                           QString::number(settings.pingInterval), QStringLiteral("--ping-timeout"),
                           QString::number(settings.pingTimeout)});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // Node's start can take long on a loaded machine: a bound far above the usual half second.
    const std::vector<nlohmann::json> listening = waitFor("listening", 1, std::chrono::seconds(60));
    if (listening.empty()) throw std::runtime_error("node peer did not start");
    port_ = listening.front()["port"].get<quint16>();
}

NodeSocketIoPeer::~NodeSocketIoPeer() { kill(); }

void NodeSocketIoPeer::emitEvent(const QString& name, const nlohmann::json& data) {
    // dump() writes no raw line breaks, even for strings that contain them, so the added newline
    // always ends exactly one command.
    const nlohmann::json command = {{"emit", name.toStdString()}, {"data", data}};
    process_.write(QByteArray::fromStdString(command.dump() + "\n"));
}

void NodeSocketIoPeer::kill() {
    // Guards the call below: the id of a stopped process is 0, which would address the test's own
    // process group.
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(10000);
}

const std::vector<nlohmann::json>& NodeSocketIoPeer::reports() {
    readReports();
    return reports_;
}

// Counts from the peer's start, not from this call: after one "x" was seen, waiting for another
// needs count 2. When the bound passes, the result holds fewer than count reports, so callers
// check its size.
std::vector<nlohmann::json> NodeSocketIoPeer::waitFor(const std::string& event, std::size_t count,
                                                      std::chrono::milliseconds bound) {
    std::vector<nlohmann::json> matching;
    waitUntil([&] {
        readReports();
        // Each poll scans all reports again, so the earlier matches must go or they would count
        // twice.
        matching.clear();
        for (const nlohmann::json& report : reports_)
            if (report.value("event", "") == event) matching.push_back(report);
        return matching.size() >= count;
    }, bound);
    return matching;
}

// Output arrives in arbitrary pieces. Of one full line and the start of a second, the first is
// parsed and the rest stays in pending_ until its newline comes. Lines that are not JSON objects
// are dropped.
void NodeSocketIoPeer::readReports() {
    pending_ += process_.readAllStandardOutput();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const nlohmann::json report = nlohmann::json::parse(pending_.left(end).toStdString(), nullptr, false);
        if (report.is_object()) reports_.push_back(report);
        pending_.remove(0, end + 1);
    }
}

}  // namespace iw::test
