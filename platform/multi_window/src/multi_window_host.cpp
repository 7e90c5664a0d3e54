/*
 * Gives a process its end of the link between windows: it claims a window id, listens under it,
 * and sends and receives calls as JSON lines. start takes the lock first and the socket second; an
 * accepted connection then passes the uid check, is cut into lines, and a valid line ends in the
 * close action, the hand-over handler or the method handler. An outgoing call gets a short-lived
 * socket of its own, driven by the event loop, while handOver blocks on a local one and needs no
 * started host. Senders and listeners both derive the path from serverName, which checks the
 * folder on every use.
 */
#include "multi_window/multi_window_host.h"

#include "core/app_paths.h"
#include "core/log_sink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace iw::multi_window {
namespace {

// The kernel records these credentials when the connection is made, so the peer cannot state them
// itself. A failed query gives no uid, which acceptConnections treats as a refusal.
std::optional<uid_t> peerCredentialsUid(qintptr descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return credentials.uid;
}

// The folder exists, is no link, belongs to this user and admits nobody else.
void ensurePrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // mkpath also succeeds for a folder that exists already, so the checks below apply to a new
    // folder and a found one alike.
    if (!QDir().mkpath(folder)) throw MultiWindowError(QStringLiteral("cannot make the window folder ") + folder);
    struct stat status {};
    // lstat does not follow a link, so a symbolic link in the folder's place fails S_ISDIR even
    // when it points to a folder.
    if (lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw MultiWindowError(QStringLiteral("the window folder is not a folder: ") + folder);
    if (status.st_uid != geteuid())
        throw MultiWindowError(QStringLiteral("the window folder belongs to another user: ") + folder);
    // A folder made as 0755 under a common umask is narrowed to 0700 here; one that is 0700
    // already is left alone.
    if ((status.st_mode & 0777) != 0700 && chmod(path.constData(), 0700) != 0)
        throw MultiWindowError(QStringLiteral("cannot make the window folder private: ") + folder);
}

QString lockFileOf(int id) { return MultiWindowHost::serverName(id) + QStringLiteral(".lock"); }

// The line end belongs to the answer: handOver compares the whole line byte for byte, so even the
// same JSON with other spacing would count as no answer.
const QByteArray handOverAnswer = QByteArrayLiteral("{\"handedOver\":true}\n");

constexpr int kConnectRetryMs = 50;

// A start that is no window yet calls as this id.
constexpr int kNoWindowId = -1;

// Compact JSON escapes line breaks inside strings, so the appended one is the only one in the line
// and the receiver can split on it. "echo" from window 1 without arguments becomes
// {"args":null,"from":1,"method":"echo"}.
QByteArray callLine(const QString& method, const QJsonValue& args, int fromWindowId) {
    QByteArray line = QJsonDocument(QJsonObject{{QStringLiteral("method"), method},
                                                {QStringLiteral("args"), args},
                                                {QStringLiteral("from"), fromWindowId}})
                          .toJson(QJsonDocument::Compact);
    line.append('\n');
    return line;
}

}  // namespace

MultiWindowHost& MultiWindowHost::instance() {
    // Never destroyed: the server goes when the event loop ends (aboutToQuit).
    static MultiWindowHost* host = new MultiWindowHost();
    return *host;
}

MultiWindowHost::MultiWindowHost() : closeAction_([] { QCoreApplication::exit(0); }), peerUid_(peerCredentialsUid) {}

MultiWindowHost::~MultiWindowHost() { stop(); }

QString MultiWindowHost::socketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Each process works out this path alone: two that see different values of the variable use
    // different folders and do not find each other.
    const QString base = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : applicationSupportDir();
    const QString folder = base + QStringLiteral("/inkwarden_tandro-%1-windows").arg(geteuid());
    ensurePrivateFolder(folder);
    return folder;
}

QString MultiWindowHost::serverName(int id) {
    const QString name = socketFolder() + QStringLiteral("/window-%1").arg(id);
    // The lock file's name is longer still; both must fit a socket address.
    if (QFile::encodeName(name).size() + 6 >= qsizetype(sizeof(sockaddr_un::sun_path)))
        throw MultiWindowError(QStringLiteral("the window socket name is too long: ") + name);
    return name;
}

void MultiWindowHost::start(int windowId) {
    if (server_) {
        if (windowId == windowId_) return;
        throw MultiWindowError(QStringLiteral("this process is window %1 already, not %2").arg(windowId_).arg(windowId));
    }
    const QString name = serverName(windowId);
    const QByteArray lockPath = QFile::encodeName(lockFileOf(windowId));
    // The lock belongs to the open file, not to the process: without O_CLOEXEC a window started
    // from here would inherit the descriptor and keep this id held after this process has ended.
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw MultiWindowError(QStringLiteral("cannot open the window lock ") + QFile::decodeName(lockPath));
    // LOCK_NB fails at once instead of waiting for the other window to end. The kernel drops the
    // lock with its last descriptor, even after a kill, so a lock file left on disk blocks nobody.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw WindowHeldError(QStringLiteral("window %1 is open in another process").arg(windowId));
    }
    // Holding the lock, any socket of this name was left by a process that ended.
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        const QString reason = server->errorString();
        delete server;
        ::close(fd);
        throw MultiWindowError(QStringLiteral("window %1 cannot listen on %2: %3").arg(windowId).arg(name, reason));
    }
    // The members are set only after listening has worked, so a start that threw leaves the host
    // as it was and can be tried again.
    server_ = server;
    lockFd_ = fd;
    windowId_ = windowId;
    connect(server_, &QLocalServer::newConnection, this, &MultiWindowHost::acceptConnections);
    // A start after a stop comes here again; UniqueConnection keeps it at one connection.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &MultiWindowHost::stop, Qt::UniqueConnection);
    logToSink(QStringLiteral("multi window: window %1 listening").arg(windowId), ALogMode::info);
}

bool MultiWindowHost::isListening() const { return server_ && server_->isListening(); }

// The socket goes before the lock. The other way round, a new process could take the id and
// listen, and this close would then remove its name. The lock file itself stays for the next
// start, and a second stop finds nothing to do.
void MultiWindowHost::stop() {
    if (server_) {
        server_->close();  // removes the socket's name
        delete server_;
        server_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

bool MultiWindowHost::openWindow(int id, const QString& json) {
    const QStringList arguments{QStringLiteral("multi_window"), QString::number(id), json};
    // The arguments go as a list, so the JSON arrives as one argument whatever quotes or spaces it
    // has. True means only that the process was started: it may not listen yet, and a call sent to
    // it at once can be lost.
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) return true;
    logToSink(QStringLiteral("multi window: cannot start window %1").arg(id), ALogMode::error);
    return false;
}

void MultiWindowHost::closeWindow(int id) { invokeMethod(id, closeMethod); }

void MultiWindowHost::invokeMethod(int id, const QString& method, const QJsonValue& args) {
    const QByteArray line = callLine(method, args, windowId_);
    if (line.size() > maxLineBytes) {
        logToSink(QStringLiteral("multi window: %1 to window %2 is too long (%3 bytes)").arg(method).arg(id).arg(line.size()),
                  ALogMode::error);
        return;
    }
    QString name;
    // serverName throws for a bad folder or a long name; here that becomes a log entry like the
    // other delivery failures.
    try {
        name = serverName(id);
    } catch (const MultiWindowError& error) {
        logToSink(QStringLiteral("multi window: %1 to window %2: %3").arg(method).arg(id).arg(QString::fromUtf8(error.what())),
                  ALogMode::error);
        return;
    }
    auto* socket = new QLocalSocket(this);
    // Shared by the two slots below, which outlive this method.
    auto reached = std::make_shared<bool>(false);
    connect(socket, &QLocalSocket::connected, socket, [socket, line, reached] {
        *reached = true;
        socket->write(line);
        socket->disconnectFromServer();  // after what was written has gone
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::errorOccurred, socket, [socket, id, method, reached](QLocalSocket::LocalSocketError) {
        // Once connected, the window closing its end first is no failure of the call.
        if (!*reached)
            logToSink(QStringLiteral("multi window: %1 to window %2 not delivered: %3").arg(method).arg(id).arg(socket->errorString()),
                      ALogMode::warning);
        // An error and a disconnect can both come for one socket; a second deleteLater does no
        // harm.
        socket->deleteLater();
    });
    // Last, because a local socket can connect or fail within this very call, and the slots must
    // be in place by then.
    socket->connectToServer(name);
}

void MultiWindowHost::setMethodHandler(MethodHandler handler) { handler_ = std::move(handler); }

void MultiWindowHost::setHandOverHandler(HandOverHandler handler) { handOverHandler_ = std::move(handler); }

bool MultiWindowHost::handOver(const QString& text, int timeoutMs) {
    // One deadline for connecting and answering together: time spent on retries is taken from the
    // wait for the answer.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // Window 0 holds its lock a moment before it listens: a start at the same time tries again.
    for (;;) {
        socket.connectToServer(serverName(0));
        if (socket.waitForConnected(int(deadline.remainingTime()))) break;
        // Gives up when the next pause would overrun the deadline, for instance with 40 ms left
        // and a pause of 50.
        if (deadline.remainingTime() < kConnectRetryMs) {
            logToSink(QStringLiteral("multi window: hand-over to window 0 not connected: ") + socket.errorString(),
                      ALogMode::warning);
            return false;
        }
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(callLine(handOverMethod, text, kNoWindowId));
    while (!socket.canReadLine()) {
        // The answer may come in pieces, so the loop goes on until a whole line is there. The wait
        // also sends the written call, as no event loop does it, and fails early when window 0
        // closes the connection.
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            logToSink(QStringLiteral("multi window: window 0 did not answer the hand-over"), ALogMode::warning);
            return false;
        }
    }
    return socket.readLine(handOverAnswer.size() + 1) == handOverAnswer;
}

void MultiWindowHost::setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }

void MultiWindowHost::setPeerUidReader(PeerUidReader reader) {
    // An empty reader brings the default back, so peerUid_ is never empty and acceptConnections
    // may call it unchecked.
    peerUid_ = reader ? std::move(reader) : PeerUidReader(peerCredentialsUid);
}

void MultiWindowHost::acceptConnections() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const std::optional<uid_t> uid = peerUid_(socket->socketDescriptor());
        if (!uid || *uid != geteuid()) {
            logToSink(QStringLiteral("multi window: refused a peer of uid %1")
                          .arg(uid ? QString::number(*uid) : QStringLiteral("unknown")),
                      ALogMode::warning);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A full buffer without a line end is a line too long (below).
        socket->setReadBufferSize(maxLineBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have come before readyRead was connected; without this call a line already
        // here would lie unread until more data followed.
        readLines(socket);
    }
}

void MultiWindowHost::readLines(QLocalSocket* socket) {
    // An unfinished line stays in the socket's buffer until the next readyRead.
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine(maxLineBytes + 1);
        if (!line.endsWith('\n')) break;  // longer than the bound: dropped below
        line.chop(1);
        dispatch(socket, line);
    }
    // The first case follows the break above: the rest of an overlong line still holds its line
    // end. The second is a buffer filled without any line end, which the one byte above
    // maxLineBytes makes visible.
    if (socket->canReadLine() || socket->bytesAvailable() > maxLineBytes) {
        logToSink(QStringLiteral("multi window: a line longer than %1 bytes; connection closed").arg(maxLineBytes),
                  ALogMode::warning);
        socket->abort();
    }
}

void MultiWindowHost::dispatch(QLocalSocket* socket, const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    const QJsonObject message = document.object();
    const QJsonValue method = message.value(QStringLiteral("method"));
    const QJsonValue from = message.value(QStringLiteral("from"));
    // Missing keys are undefined and fail the type checks. An id must be whole: 2.0 passes, while
    // 2.5 is dropped because toInt gives 0 for it. "args" is not checked, so a handler can get an
    // undefined value.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !method.isString() || !from.isDouble() ||
        from.toDouble() != from.toInt()) {
        logToSink(QStringLiteral("multi window: a message that is no call dropped (%1 bytes)").arg(line.size()),
                  ALogMode::warning);
        return;
    }
    // The host's own two names are matched before handler_ is looked at, so they work without a
    // method handler and never reach one.
    if (method.toString() == closeMethod) {
        logToSink(QStringLiteral("multi window: window %1 asked to close by window %2").arg(windowId_).arg(from.toInt()),
                  ALogMode::info);
        if (closeAction_) closeAction_();
        return;
    }
    if (method.toString() == handOverMethod) {
        // Answered on the sender's connection, which may have gone by then.
        auto answer = [socket = QPointer<QLocalSocket>(socket)] {
            if (socket && socket->state() == QLocalSocket::ConnectedState) socket->write(handOverAnswer);
        };
        const QJsonValue text = message.value(QStringLiteral("args"));
        // Answered although nothing was done with the text, so that the sender does not wait out
        // its timeout.
        if (!handOverHandler_ || !text.isString()) {
            logToSink(QStringLiteral("multi window: a hand-over dropped"), ALogMode::warning);
            answer();
            return;
        }
        handOverHandler_(text.toString(), std::move(answer));
        return;
    }
    if (!handler_) {
        logToSink(QStringLiteral("multi window: no handler for %1").arg(method.toString()), ALogMode::warning);
        return;
    }
    handler_(method.toString(), message.value(QStringLiteral("args")), from.toInt());
}

}  // namespace iw::multi_window
