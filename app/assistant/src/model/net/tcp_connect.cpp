/*
 * Opens a TCP connection as an awaitable step with a time limit. The socket's connected and error
 * signals race a timer, and the first to complete the attempt decides; the coroutine then returns
 * or throws TcpConnectError. A replaceable starter can stand in for connectToHost.
 */
#include "assistant/model/net/tcp_connect.h"

#include "assistant/model/net/completion.h"
#include "core/clock.h"

#include <memory>

namespace iw::assistant {
namespace {

TcpConnectStarter& starter() {
    static TcpConnectStarter installed;
    return installed;
}

}  // namespace

void setTcpConnectStarter(TcpConnectStarter replacement) { starter() = std::move(replacement); }

QCoro::Task<> connectTcp(QTcpSocket& socket, QString host, quint16 port, std::chrono::milliseconds limit) {
    Completion attempt;
    QString failure;
    // The attempt is the context object, so these connections end with it and the caller can
    // attach its own handlers afterwards.
    QObject::connect(&socket, &QTcpSocket::connected, &attempt, [&attempt] { attempt.complete(); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &attempt, [&](QAbstractSocket::SocketError) {
        if (attempt.done()) return;
        failure = QStringLiteral("SocketException: ") + socket.errorString() + QStringLiteral(" (address = ") + host +
                  QStringLiteral(", port = ") + QString::number(port) + QStringLiteral(")");
        attempt.complete();
    });
    std::unique_ptr<Timer> timer = clock().createTimer();
    QObject::connect(timer.get(), &Timer::timeout, &attempt, [&] {
        if (attempt.done()) return;
        failure = QStringLiteral("SocketException: Connection timed out (address = ") + host + QStringLiteral(", port = ") +
                  QString::number(port) + QStringLiteral(")");
        attempt.complete();
        socket.abort();  // the error this may report is ignored: the attempt is done
    });
    // Handlers and timer are in place before connecting, so an immediate failure is caught too.
    timer->start(limit);
    if (starter()) starter()(socket, host, port);
    else socket.connectToHost(host, port);
    co_await attempt.wait();
    // An empty text means connected.
    if (!failure.isEmpty()) throw TcpConnectError(failure);
}

}  // namespace iw::assistant
