#include "assistant/ui/page/input_ip/input_ip_logic.h"

#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/model/net/completion.h"
#include "assistant/model/net/tablet_link_ports.h"
#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/local_address.h"
#include "lib_base/ui/toast_util.h"

#include <QNetworkDatagram>
#include <QPointer>
#include <QRegularExpression>
#include <QUdpSocket>

#include <memory>

namespace iw::assistant {


bool isDottedIpv4(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return false;
    for (int part = 1; part <= 4; ++part) {
        if (match.captured(part).toInt() > 255) return false;
    }
    return true;
}

QCoro::Task<DeviceEntity> InputIpLogic::singleSend(QString address) {
    const QHostAddress target(address);
    if (target.protocol() != QAbstractSocket::IPv4Protocol) throw IwError(QStringLiteral("Invalid IPv4 address: ") + address);
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, 0)) throw IwError(QStringLiteral("SocketException: ") + socket.errorString());
    Completion wait;
    std::optional<DeviceEntity> device;
    // Only a datagram from the probed address ends the wait; the first one ends it whatever it holds.
    QObject::connect(&socket, &QUdpSocket::readyRead, &wait, [&] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            if (datagram.isNull()) return;
            if (QHostAddress(datagram.senderAddress().toIPv4Address()) != target) continue;
            socket.close();
            if (wait.complete()) device = parseDiscoveryReply(datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
            return;
        }
    });
    std::unique_ptr<Timer> timer = clock().createTimer();
    QObject::connect(timer.get(), &Timer::timeout, &wait, [&] { wait.complete(); });
    const qint64 sent = socket.writeDatagram(discoveryRequest(), target, tabletLinkPorts().discovery);
    ALog(QString::number(sent) + QStringLiteral(" data send "));
    timer->start(std::chrono::seconds(5));
    co_await wait.wait();
    socket.close();
    if (!device) throw NoDeviceError();
    co_return *device;
}

QCoro::Task<> InputIpLogic::confirmIp(QString text) {
    if (busy_) co_return;
    busy_ = true;
    emit busyChanged(true);
    if (!isDottedIpv4(text) || !isLocalAddress(text)) {
        if (exits_.rejected) exits_.rejected();
        ui::toast_util::showError(QStringLiteral("@ph please input a ip address"));
        co_return;
    }
    QPointer<InputIpLogic> self(this);
    try {
        const DeviceEntity device = co_await singleSend(text);
        if (!self) co_return;
        ALog(QStringLiteral("singleSend then ") + QString::fromStdString(device.toJson().dump()));
        if (exits_.found) exits_.found(device);
    } catch (...) {
        const QString error = errorText(std::current_exception());
        ALog(QStringLiteral("singleSend catchError") + error, ALogMode::error);
        if (self && exits_.failed) exits_.failed(error);
    }
}

}  // namespace iw::assistant
