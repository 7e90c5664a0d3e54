#pragma once
// Finding tablets on the local network: the request datagram, the comma-separated reply, the
// adapters whose broadcast addresses are probed, and the discovery socket of a device page with
// its search run. UI thread.

#include "assistant/model/bean/device_entity.h"
#include "core/iw_error.h"
#include "network_adapters_info/adapter_info_entity.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUdpSocket>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::assistant {

using network_adapters_info::AdapterInfoEntity;

// "Inkwarden_Tandro_Peer_Rquest", no terminator.
QByteArray discoveryRequest();

// A reply of 6 or more fields as the device it introduces (address and port from its sender);
// none for 5 fields or fewer.
std::optional<DeviceEntity> parseDiscoveryReply(const QByteArray& datagram, const QHostAddress& sender, quint16 port);
// The fields of a reply: UTF-8 with malformed sequences replaced, split at every comma.
QStringList replyFields(const QByteArray& datagram);

// The broadcast addresses probed by a search, in adapter order: adapters with a broadcast text
// and a private address only.
QStringList discoveryTargets(const std::vector<AdapterInfoEntity>& adapters);

// Where a search gets the computer's adapters; failures of the plugin are
// channels::PlatformChannelError.
class AdapterSource {
public:
    virtual ~AdapterSource() = default;
    virtual QCoro::Task<std::optional<std::vector<AdapterInfoEntity>>> getAdaptersInfo() = 0;
};
// The process's source: the adapter plugin's binding unless a test installed another.
std::shared_ptr<AdapterSource> adapterSource();
void setAdapterSource(std::shared_ptr<AdapterSource> source);

// A socket that failed to bind or to send; the message holds the system's error text.
class DiscoverySocketError : public IwError {
public:
    using IwError::IwError;
};

// Which page runs the search: the log texts differ, and the transfer page catches send errors
// itself and binds a new socket after its socket closed.
enum class DiscoveryPage { keyboardLink, directTransfer };

// The discovery socket of a device page and its search run.
class DeviceDiscovery : public QObject {
    Q_OBJECT
public:
    explicit DeviceDiscovery(DiscoveryPage page, QObject* parent = nullptr);
    ~DeviceDiscovery() override;

    bool searching() const { return searching_; }
    bool hasSocket() const { return socket_ != nullptr; }

    // One run: dropped while a run is under way; otherwise prepare (the page clears its lists
    // and marks), the socket bound if there is none, the adapters probed, errors as toasts; the
    // searching flag is cleared 500 ms after it completes. Replies come as replied() whenever
    // they arrive.
    QCoro::Task<> searchDevice(std::function<void()> prepare);
    // Sends the request to address; nothing without a socket. Throws DiscoverySocketError
    // (the transfer page logs it as "send error" instead).
    void sendRequest(const QString& address);
    // Closes the socket; replies stop.
    void close();

signals:
    void searchingChanged(bool searching);
    void replied(const iw::assistant::DeviceEntity& device);

private:
    void initSocket();
    void readDatagrams();
    void setSearching(bool searching);

    DiscoveryPage page_;
    QPointer<QUdpSocket> socket_;
    bool searching_ = false;
};

}  // namespace iw::assistant
