#pragma once
// A fake tablet on 127.0.0.1 (ports chosen by the system): a scripted discovery responder and a
// TCP peer that records transfers and answers as scripted. It runs on the test's event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <functional>
#include <optional>

namespace iw::test {

// Answers every discovery request with the scripted datagrams, each from the socket of the
// address given with it (127.0.0.1 unless told otherwise).
class FakeDiscoveryResponder {
public:
    struct Answer {
        QByteArray payload;
        QHostAddress from = QHostAddress::LocalHost;
    };

    // On 127.0.0.1 unless told otherwise (any address also takes broadcasts).
    explicit FakeDiscoveryResponder(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost)) {
        socket_.bind(address, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { read(); });
    }

    quint16 port() const { return socket_.localPort(); }
    void answerWith(QList<Answer> answers) { answers_ = std::move(answers); }
    const QList<QByteArray>& requests() const { return requests_; }

private:
    void read() {
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket_.receiveDatagram();
            requests_.append(datagram.data());
            for (const Answer& answer : answers_) {
                if (answer.from == QHostAddress(QHostAddress::LocalHost) || answer.from.isNull()) {
                    socket_.writeDatagram(answer.payload, datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
                    continue;
                }
                QUdpSocket other;
                other.bind(answer.from, 0);
                other.writeDatagram(answer.payload, datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
            }
        }
    }

    QUdpSocket socket_;
    QList<Answer> answers_;
    QList<QByteArray> requests_;
};

// The transfer port: keeps every connection's bytes and, once a connection has received
// answerAfter bytes, writes the answer (if any) and closes it when told to.
class FakeTransferPeer {
public:
    struct Script {
        qint64 answerAfter = 0;             // bytes received before the peer acts
        std::optional<QByteArray> answer{};  // written when it acts
        bool closeAfterAnswer = false;     // closes when it acts
        // When set, decides instead: the answer for a connection's bytes so far, none to wait.
        std::function<std::optional<QByteArray>(const QByteArray& received)> respond{};
    };

    FakeTransferPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                const int index = static_cast<int>(received_.size());
                received_.append(QByteArray());
                closed_.append(false);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index] { read(socket, index); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, index] {
                    closed_[index] = true;
                    socket->deleteLater();
                });
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    void setScript(Script script) { script_ = std::move(script); }
    const QList<QByteArray>& received() const { return received_; }
    // Whether the computer closed connection i.
    bool closedByPeer(int i) const { return closed_.value(i); }

private:
    void read(QTcpSocket* socket, int index) {
        received_[index] += socket->readAll();
        if (acted_.contains(index)) return;
        if (script_.respond) {
            if (const std::optional<QByteArray> answer = script_.respond(received_[index])) {
                acted_.append(index);
                socket->write(*answer);
                if (script_.closeAfterAnswer) {
                    socket->flush();
                    socket->disconnectFromHost();
                }
            }
            return;
        }
        if (received_[index].size() < script_.answerAfter) return;
        acted_.append(index);
        if (script_.answer) socket->write(*script_.answer);
        if (script_.closeAfterAnswer) {
            socket->flush();
            socket->disconnectFromHost();
        }
    }

    Script script_;
    QList<QByteArray> received_;
    QList<bool> closed_;
    QList<int> acted_;
    QTcpServer server_;  // last: its connections report to the lists above as they go
};

// The tablet's keyboard port: records the computer's datagrams and answers to where they came
// from.
class FakeKeyboardPeer {
public:
    FakeKeyboardPeer() {
        socket_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = socket_.receiveDatagram();
                received_.append(datagram.data());
                pcPort_ = static_cast<quint16>(datagram.senderPort());
            }
        });
    }
    quint16 port() const { return socket_.localPort(); }
    const QList<QByteArray>& received() const { return received_; }
    // The computer's port as its last datagram showed it (0 before any).
    quint16 pcPort() const { return pcPort_; }
    void send(const QByteArray& payload) { socket_.writeDatagram(payload, QHostAddress::LocalHost, pcPort_); }

private:
    QList<QByteArray> received_;
    quint16 pcPort_ = 0;
    QUdpSocket socket_;
};

}  // namespace iw::test
