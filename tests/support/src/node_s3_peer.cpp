/*
 * Runs an S3 store as a node child process over a folder of its own. The constructor blocks until
 * the child's first output line reports the port it listens on; stored objects are then read
 * straight from the folder, not over HTTP. Callers check availability first, since the constructor
 * does not.
 */
#include "test_support/node_s3_peer.h"

#include "peers_folder.h"

#include "test_support/wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <stdexcept>

namespace iw::test {
namespace {

QString nodeProgram() { return QStandardPaths::findExecutable(QStringLiteral("node")); }

// The major version of the node on PATH, 0 when there is none.
int nodeMajorVersion() {
    // Node is started once per process and the result kept. For "v20.20.2", mid(1) drops the "v"
    // and the first section gives 20; text that is no number gives 0, which counts as too old.
    static const int major = [] {
        if (nodeProgram().isEmpty()) return 0;
        QProcess node;
        node.start(nodeProgram(), {QStringLiteral("--version")});
        if (!node.waitForFinished(10000)) return 0;
        const QString version = QString::fromUtf8(node.readAllStandardOutput()).trimmed();  // "v20.20.2"
        return version.mid(1).section(QLatin1Char('.'), 0, 0).toInt();
    }();
    return major;
}

}  // namespace

// An empty string means that the store can run.
QString NodeS3Peer::unavailableReason() {
    if (nodeMajorVersion() < 20) return QStringLiteral("the S3 test store needs Node.js 20 or newer on PATH");
    if (!QFileInfo(peersFolder() + QStringLiteral("/node_modules/@20minutes/s3rver")).isDir())
        return QStringLiteral("the S3 test store is not installed (scripts/install-deps.sh runs npm ci in tests/peers)");
    return {};
}

bool NodeS3Peer::available() { return unavailableReason().isEmpty(); }

NodeS3Peer::NodeS3Peer() {
    process_.setProgram(nodeProgram());
    process_.setArguments({peersFolder() + QStringLiteral("/s3_peer.js"), QStringLiteral("--port"), QStringLiteral("0"),
                           QStringLiteral("--directory"), folder_.path(), QStringLiteral("--bucket"),
                           QString::fromLatin1(S3TestAccount::bucket), QStringLiteral("--access-key-id"),
                           QString::fromLatin1(S3TestAccount::accessKeyId), QStringLiteral("--secret"),
                           QString::fromLatin1(S3TestAccount::secret)});
    // Errors go to the test's own error stream, so standard output carries nothing but the child's
    // reports.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    QByteArray output;
    waitUntil([&] {
        output += process_.readAllStandardOutput();
        // The second condition ends the wait early when the child exits without reporting.
        return output.contains('\n') || process_.state() == QProcess::NotRunning;
    });
    // With exceptions off, text that is not JSON parses to a discarded value, which is no object,
    // so the check below covers it too.
    const nlohmann::json line = nlohmann::json::parse(output.left(output.indexOf('\n')).toStdString(), nullptr, false);
    if (!line.is_object() || line.value("event", "") != "listening") throw std::runtime_error("the S3 test store did not start");
    port_ = line["port"].get<quint16>();
}

NodeS3Peer::~NodeS3Peer() { kill(); }

void NodeS3Peer::kill() {
    // A process that is not running has the id 0, and kill(0, SIGKILL) would hit the test's whole
    // process group.
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(10000);
}

// An empty object gives an empty array, a missing one nullopt.
std::optional<QByteArray> NodeS3Peer::object(const std::string& key) const {
    // The store's folder layout: <folder>/<bucket>/<key>._S3rver_object
    QFile file(folder_.path() + QLatin1Char('/') + QLatin1String(S3TestAccount::bucket) + QLatin1Char('/') +
               QString::fromStdString(key) + QStringLiteral("._S3rver_object"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace iw::test
