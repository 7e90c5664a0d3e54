#pragma once
// A bare HTTP endpoint on 127.0.0.1 that keeps each request's head and body exactly as it came over the
// wire (request line and header lines in order, empty values included) and answers every
// request with one scripted response. It runs on the test's event loop, so tests spin the loop
// (waitUntil) while a call is under way.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace iw::test {

class RawHttpCapture {
public:
    explicit RawHttpCapture(QByteArray answerBody = "{}") : answerBody_(std::move(answerBody)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    // The body of the answers from now on.
    void setAnswerBody(QByteArray body) { answerBody_ = std::move(body); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    // The head lines of each request received so far, request line first.
    const QList<QStringList>& heads() const { return heads_; }
    const QList<QByteArray>& bodies() const { return bodies_; }

private:
    void read(QTcpSocket* socket) {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QStringList lines = QString::fromUtf8(pending.left(end)).split(QStringLiteral("\r\n"));
        qsizetype length = 0;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("content-length:"), Qt::CaseInsensitive)) length = line.mid(15).trimmed().toLongLong();
        if (pending.size() < end + 4 + length) return;
        heads_.append(lines);
        bodies_.append(pending.mid(end + 4, length));
        pending.remove(0, end + 4 + length);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(answerBody_.size()) + "\r\n\r\n" + answerBody_);
    }

    QByteArray answerBody_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<QStringList> heads_;
    QList<QByteArray> bodies_;
};

}  // namespace iw::test
