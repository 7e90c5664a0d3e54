#include "assistant/device_manager/tablet_discovery.h"

#include "assistant/model/net/tablet_link_ports.h"
#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/local_address.h"
#include "lib_base/ui/toast_util.h"
#include "method_channels/method_channel.h"
#include "network_adapters_info/network_adapters_info.h"

#include <QNetworkDatagram>
#include <QStringDecoder>

namespace iw::assistant {
namespace {

class PluginAdapterSource final : public AdapterSource {
public:
    QCoro::Task<std::optional<std::vector<AdapterInfoEntity>>> getAdaptersInfo() override {
        return network_adapters_info::NetworkAdaptersInfo::getAdaptersInfo();
    }
};

std::shared_ptr<AdapterSource>& installedSource() {
    static std::shared_ptr<AdapterSource> source = std::make_shared<PluginAdapterSource>();
    return source;
}

}  // namespace

QByteArray discoveryRequest() { return QByteArrayLiteral("Inkwarden_Tandro_Peer_Rquest"); }

QStringList replyFields(const QByteArray& datagram) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(datagram);
    return text.split(QLatin1Char(','));
}

std::optional<DeviceEntity> parseDiscoveryReply(const QByteArray& datagram, const QHostAddress& sender, quint16 port) {
    const QStringList fields = replyFields(datagram);
    if (fields.size() <= 5) return std::nullopt;
    DeviceEntity device;
    device.deviceName = fields[0];
    device.address = QHostAddress(sender.toIPv4Address()).toString();
    device.port = port;
    device.sn = fields[1];
    bool isNumber = false;
    const qint64 version = fields[2].toLongLong(&isNumber, 10);
    if (isNumber) device.version = version;
    return device;
}

QStringList discoveryTargets(const std::vector<AdapterInfoEntity>& adapters) {
    QStringList targets;
    for (const AdapterInfoEntity& adapter : adapters) {
        if (!adapter.broadcast || adapter.broadcast->isEmpty()) continue;
        if (!adapter._isLocalAddress()) continue;
        targets.append(*adapter.broadcast);
    }
    return targets;
}

std::shared_ptr<AdapterSource> adapterSource() { return installedSource(); }

void setAdapterSource(std::shared_ptr<AdapterSource> source) {
    installedSource() = source ? std::move(source) : std::make_shared<PluginAdapterSource>();
}

DeviceDiscovery::DeviceDiscovery(DiscoveryPage page, QObject* parent) : QObject(parent), page_(page) {}

DeviceDiscovery::~DeviceDiscovery() { close(); }

void DeviceDiscovery::setSearching(bool searching) {
    if (searching_ == searching) return;
    searching_ = searching;
    emit searchingChanged(searching);
}

void DeviceDiscovery::initSocket() {
    if (socket_) return;
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, tabletLinkPorts().discoveryListen,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        const QString error = socket->errorString();
        delete socket;
        throw DiscoverySocketError(QStringLiteral("SocketException: bind failed ") + error);
    }
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    connect(socket, &QUdpSocket::readyRead, this, &DeviceDiscovery::readDatagrams);
    connect(socket, &QUdpSocket::disconnected, this, [this, socket] {
        ALog(QStringLiteral("closed====="));
        // The transfer page binds a new socket at its next run.
        if (page_ == DiscoveryPage::directTransfer && socket_ == socket) {
            socket_ = nullptr;
            socket->deleteLater();
        }
    });
    socket_ = socket;
}

void DeviceDiscovery::readDatagrams() {
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (datagram.isNull()) return;
        const QStringList fields = replyFields(datagram.data());
        ALog(QStringLiteral("receive: [") + fields.join(QStringLiteral(", ")) + QStringLiteral("] from ") +
             datagram.senderAddress().toString());
        const std::optional<DeviceEntity> device =
            parseDiscoveryReply(datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
        if (device) emit replied(*device);
    }
}

void DeviceDiscovery::sendRequest(const QString& address) {
    if (!socket_) return;
    const qint64 sent = socket_->writeDatagram(discoveryRequest(), QHostAddress(address), tabletLinkPorts().discovery);
    if (sent < 0) {
        const QString error = QStringLiteral("SocketException: ") + socket_->errorString();
        if (page_ != DiscoveryPage::directTransfer) throw DiscoverySocketError(error);
        ALog(QStringLiteral("send error ") + error, ALogMode::error);
        return;
    }
    ALog(QString::number(sent) + QStringLiteral(" length data sent  ") + address + QStringLiteral("!"));
}

QCoro::Task<> DeviceDiscovery::searchDevice(std::function<void()> prepare) {
    if (searching_) co_return;
    setSearching(true);
    QPointer<DeviceDiscovery> self(this);
    const bool transferPage = page_ == DiscoveryPage::directTransfer;
    if (prepare) prepare();
    try {
        initSocket();
        std::shared_ptr<AdapterSource> source = adapterSource();
        const std::optional<std::vector<AdapterInfoEntity>> adapters = co_await source->getAdaptersInfo();
        if (!self) co_return;
        if (adapters) {
            for (const QString& target : discoveryTargets(*adapters)) sendRequest(target);
        }
    } catch (const DiscoverySocketError& error) {
        ALog(transferPage ? QStringLiteral("send failed SocketException")
                          : QStringLiteral("send failed ") + QString::fromUtf8(error.what()) + QStringLiteral(" ") +
                                error.trace().join(QLatin1Char('\n')),
             ALogMode::error);
        ui::toast_util::showError(QString::fromUtf8(error.what()));
    } catch (const channels::PlatformChannelError& error) {
        ALog(transferPage ? QStringLiteral("send failed PlatformException")
                          : QStringLiteral("send failed ") + QString::fromUtf8(error.what()),
             ALogMode::error);
        ui::toast_util::showError(QStringLiteral("ip error"));
    } catch (...) {
        const QString text = errorText(std::current_exception());
        ALog(transferPage ? QStringLiteral("send failed") : QStringLiteral("send failed ") + text, ALogMode::error);
        ui::toast_util::showError(QStringLiteral("error:") + text);
    }
    // The flag outlives the run by 500 ms; a timer of its own, so that nothing waits on a page gone.
    if (self) clock().singleShot(std::chrono::milliseconds(500), this, [this] { setSearching(false); });
}

void DeviceDiscovery::close() {
    if (!socket_) return;
    QUdpSocket* socket = socket_;
    socket_ = nullptr;
    socket->close();
    socket->deleteLater();
}

}  // namespace iw::assistant
