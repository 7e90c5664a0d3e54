#include "assistant/ui/page/keyboard_link/tcp_string_client.h"

#include "assistant/model/net/completion.h"
#include "assistant/model/net/tablet_link_ports.h"
#include "assistant/model/net/tcp_connect.h"
#include "core/clock.h"
#include "lib_base/alog.h"

#include <QTcpSocket>

namespace iw::assistant::keyboard_link {
namespace {

constexpr qint64 kChunk = 8192;

// Writes bytes and waits until the socket has handed them to the system.
QCoro::Task<> writeAll(QTcpSocket& socket, const QByteArray& bytes) {
    if (socket.write(bytes) != bytes.size()) throw IwError(QStringLiteral("SocketException: ") + socket.errorString());
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QAbstractSocket::ConnectedState) throw IwError(QStringLiteral("SocketException: ") + socket.errorString());
        Completion progressed;
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &progressed, [&progressed] { progressed.complete(); });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &progressed, [&progressed] { progressed.complete(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, &progressed, [&progressed] { progressed.complete(); });
        co_await progressed.wait();
    }
}

}  // namespace

QCoro::Task<bool> TcpStringClient::checkConnection(QString host) {
    QTcpSocket socket;
    try {
        co_await connectTcp(socket, host, tabletLinkPorts().clipboard, std::chrono::seconds(5));
        socket.abort();
        co_return true;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("TCP连接检查失败: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

QCoro::Task<bool> TcpStringClient::sendString(QString host, QString text, Progress progress) {
    if (text.isEmpty()) {
        ALog(QStringLiteral("TCP发送字符串失败: 内容为空"), ALogMode::error);
        co_return false;
    }
    const QByteArray bytes = text.toUtf8();
    const qint64 total = bytes.size();
    ALog(QStringLiteral("TCP开始发送字符串到 ") + host + QStringLiteral("，总长度: ") + QString::number(total) + QStringLiteral(" 字节"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ALog(QStringLiteral("TCP发送尝试 ") + QString::number(attempt) + QStringLiteral("/3"));
        QTcpSocket socket;
        try {
            co_await connectTcp(socket, host, tabletLinkPorts().clipboard, std::chrono::seconds(10));
            const QByteArray header = QByteArrayLiteral("TCP_STRING|") + QByteArray::number(total) + '|';
            co_await writeAll(socket, header);
            qint64 sent = header.size();
            const qint64 full = header.size() + total;
            for (qint64 offset = 0; offset < total; offset += kChunk) {
                const QByteArray chunk = bytes.mid(offset, kChunk);
                co_await writeAll(socket, chunk);
                sent += chunk.size();
                if (progress) progress(sent, full);
                if (offset + kChunk < total) co_await clock().sleep(std::chrono::milliseconds(5));
            }
            co_await writeAll(socket, QByteArrayLiteral("\n"));
            sent += 1;
            socket.disconnectFromHost();
            ALog(QStringLiteral("TCP字符串发送成功，总发送: ") + QString::number(sent) + QStringLiteral(" 字节"));
            co_return true;
        } catch (const std::exception& error) {
            socket.abort();
            ALog(QStringLiteral("TCP发送尝试 ") + QString::number(attempt) + QStringLiteral(" 失败: ") + QString::fromUtf8(error.what()),
                 ALogMode::error);
        }
        if (attempt == 3) {
            ALog(QStringLiteral("TCP发送字符串最终失败，已尝试 3 次"), ALogMode::error);
            co_return false;
        }
        ALog(QStringLiteral("等待 2 秒后重试..."));
        co_await clock().sleep(std::chrono::seconds(2));
    }
    co_return false;
}

}  // namespace iw::assistant::keyboard_link
