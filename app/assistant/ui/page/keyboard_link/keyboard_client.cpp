#include "assistant/ui/page/keyboard_link/keyboard_client.h"

#include "assistant/model/net/completion.h"
#include "assistant/model/net/tablet_link_ports.h"
#include "assistant/model/net/tcp_connect.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QTcpSocket>

namespace iw::assistant::keyboard_link {
namespace {

constexpr qint64 kMostFetched = 16 * 1024 * 1024;
constexpr auto kFetchSilence = std::chrono::seconds(10);

void putOnClipboard(LinkState& state, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    state.lastClipboardText = text;
}

}  // namespace

KeyboardClient::KeyboardClient(LinkState& state, std::function<QString()> targetIp, QObject* parent)
    : QObject(parent), state_(state), targetIp_(std::move(targetIp)) {}

KeyboardClient::~KeyboardClient() { stop(); }

QCoro::Task<> KeyboardClient::start() {
    ALog(QStringLiteral("KeyboardClient start()"), ALogMode::warning);
    stop();
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, 0)) {
        ALog(QStringLiteral("KeyboardClient Error binding to socket: ") + socket->errorString(), ALogMode::error);
        delete socket;
        co_return;
    }
    ALog(QStringLiteral("socket ready: ") + socket->localAddress().toString() + QStringLiteral(":") + QString::number(socket->localPort()));
    connect(socket, &QUdpSocket::readyRead, this, &KeyboardClient::onReadable);
    connect(socket, &QUdpSocket::disconnected, this, [this] { state_.setConnected(false); });
    socket_ = socket;
    // The socket's write readiness, which follows the bind at once: a diagnostic of the link 2 s on.
    clock().singleShot(std::chrono::seconds(2), this, [this] {
        ALog(QStringLiteral("KeyboardClient start() ") + QLatin1String(state_.connected() ? "true" : "false"), ALogMode::error);
    });
    co_return;
}

void KeyboardClient::stop() {
    heartbeatTimer_.reset();
    if (!socket_) return;
    QUdpSocket* socket = socket_;
    socket_ = nullptr;
    socket->close();
    socket->deleteLater();
}

void KeyboardClient::onReadable() {
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (datagram.isNull()) return;
        const QHostAddress sender(datagram.senderAddress().toIPv4Address());
        // Only the tablet being driven may mark the link alive, show its keyboard or set the clipboard.
        if (sender != QHostAddress(targetIp_())) {
            ALog(QStringLiteral("KeyboardClient datagram of ") + sender.toString() + QStringLiteral(" ignored"));
            continue;
        }
        state_.setConnected(true);
        QStringDecoder decoder(QStringDecoder::Utf8);
        handle(decoder.decode(datagram.data()), sender);
        ++handled_;
    }
}

void KeyboardClient::handle(const QString& text, const QHostAddress& sender) {
    if (text == QLatin1String("HeartBeat")) {
        lastHeartbeat_ = clock().now();
        _startHeartbeatCheck();
    } else if (text == QLatin1String("keyboard_visible")) {
        ALog(QStringLiteral("KeyboardClient KEYBOARD_VISIBLE_MSG()"), ALogMode::warning);
        state_.setKeyboardVisible(true);
    } else if (text == QLatin1String("keyboard_hide")) {
        ALog(QStringLiteral("KeyboardClient KEYBOARD_HIDE_MSG()"), ALogMode::warning);
        state_.setKeyboardVisible(false);
    } else if (text.startsWith(QLatin1String("CLIP_TCP_NOTIFY|"))) {
        const QStringList fields = text.split(QLatin1Char('|'));
        bool isNumber = false;
        const qint64 expected = fields.value(1).toLongLong(&isNumber, 10);
        if (!isNumber) {
            ALog(QStringLiteral("CLIP_TCP_NOTIFY parse error: FormatException: ") + fields.value(1), ALogMode::error);
            return;
        }
        ALog(QStringLiteral("KeyboardClient receive CLIP_TCP_NOTIFY, expected length: ") + QString::number(expected));
        startDetached(_fetchClipboardViaTcp(sender.toString()));
    } else if (text.startsWith(QLatin1String("CLIP|"))) {
        const QString clip = text.mid(5);
        ALog(QStringLiteral("KeyboardClient receive CLIP length: ") + QString::number(clip.size()));
        putOnClipboard(state_, clip);
    }
}

void KeyboardClient::_startHeartbeatCheck() {
    heartbeatTimer_ = clock().createTimer();
    connect(heartbeatTimer_.get(), &Timer::timeout, this, [this] {
        if (!lastHeartbeat_) return;
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(clock().now() - *lastHeartbeat_);
        if (elapsed.count() > 15) state_.setConnected(false);
    });
    heartbeatTimer_->start(std::chrono::seconds(20));
}

QCoro::Task<> KeyboardClient::_fetchClipboardViaTcp(QString host) {
    ALog(QStringLiteral("_fetchClipboardViaTcp: connecting to ") + host + QStringLiteral(":") + QString::number(tabletLinkPorts().clipboard));
    QPointer<KeyboardClient> self(this);
    QTcpSocket socket;
    try {
        co_await connectTcp(socket, host, tabletLinkPorts().clipboard, std::chrono::seconds(10));
        socket.write("CLIP_TCP_FETCH\n");
        socket.flush();
        QByteArray data;
        bool failed = false;
        {
            // Reads until the tablet ends the stream; too much, or 10 s without data, fails.
            Completion end;
            std::unique_ptr<Timer> silence = clock().createTimer();
            connect(silence.get(), &Timer::timeout, &end, [&] {
                failed = true;
                end.complete();
            });
            connect(&socket, &QTcpSocket::readyRead, &end, [&] {
                data += socket.readAll();
                silence->start(kFetchSilence);
                if (data.size() > kMostFetched) {
                    failed = true;
                    end.complete();
                }
            });
            connect(&socket, &QTcpSocket::disconnected, &end, [&] {
                data += socket.readAll();
                end.complete();
            });
            silence->start(kFetchSilence);
            if (socket.state() != QAbstractSocket::ConnectedState) end.complete();
            co_await end.wait();
        }
        socket.abort();
        if (failed) throw IwError(QStringLiteral("TimeoutException or answer too long"));
        if (data.isEmpty()) {
            ALog(QStringLiteral("_fetchClipboardViaTcp: no data received"), ALogMode::error);
            co_return;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(data);
        if (decoder.hasError()) throw IwError(QStringLiteral("FormatException: Invalid UTF-8 byte"));
        ALog(QStringLiteral("_fetchClipboardViaTcp: received response length: ") + QString::number(text.size()));
        const qsizetype marker = text.indexOf(QLatin1String("CLIP_TCP_CONTENT|"));
        if (marker < 0) {
            ALog(QStringLiteral("_fetchClipboardViaTcp: invalid response format, no header found"), ALogMode::error);
            co_return;
        }
        const qsizetype first = text.indexOf(QLatin1Char('|'), marker);
        const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('|'), first + 1);
        if (first < 0 || second < 0) {
            ALog(QStringLiteral("_fetchClipboardViaTcp: invalid header format"), ALogMode::error);
            co_return;
        }
        bool isNumber = false;
        text.mid(first + 1, second - first - 1).toLongLong(&isNumber, 10);
        if (!isNumber) throw IwError(QStringLiteral("FormatException: ") + text.mid(first + 1, second - first - 1));
        const QString clip = text.mid(second + 1);
        ALog(QStringLiteral("_fetchClipboardViaTcp: received clipboard content, length: ") + QString::number(clip.size()));
        if (self) putOnClipboard(state_, clip);
    } catch (const std::exception& error) {
        socket.abort();
        ALog(QStringLiteral("_fetchClipboardViaTcp error: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

}  // namespace iw::assistant::keyboard_link
