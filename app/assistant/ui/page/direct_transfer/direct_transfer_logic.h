#pragma once
// The direct-transfer page's controller, registered while "/transfer" is open: the files chosen
// for sending (which the share sheet replaces through reloadSharePath), the paired tablets with
// whether each answered the current search, the unpaired ones found, pairing and removing.
// Replies never change the store on this page. UI thread.

#include "assistant/device_manager/pairing_session.h"
#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/model/bean/device_entity.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/routing/route_entry.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::assistant::direct_transfer {

struct Connection {
    DeviceEntity device;
    bool online = false;
};

// Asks the user for files to send; an empty list when cancelled.
using FilePicker = std::function<QCoro::Task<QStringList>(QWidget* parent)>;

class DirectTransferLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit DirectTransferLogic(QStringList sharePaths = {}, FilePicker picker = {});
    ~DirectTransferLogic() override;

    // The route's arguments (a list of paths) or its "filePath" parameter become the selection.
    void takeRoute(const routing::RouteSettings& settings);
    void onReady() override;
    void onClose() override;

    const QStringList& sharePaths() const { return sharePaths_; }
    void setFilePicker(FilePicker picker) { picker_ = std::move(picker); }
    void reloadSharePath(QStringList paths);
    const QList<DeviceEntity>& scanList() const { return scanList_; }
    const QList<Connection>& paired() const { return paired_; }
    bool searching() const { return discovery_.searching(); }

    QCoro::Task<> start();
    QCoro::Task<> searchDevice();
    QCoro::Task<> _getPairedDeviceList();
    void _getScanDeviceList();
    QCoro::Task<> pairDevice(DeviceEntity device, QWidget* dialogParent);
    void cancel() { pairing_->cancel(); }
    QCoro::Task<> remove(DeviceEntity device);
    // Sends the selection to device, or files the user picks when nothing is selected.
    QCoro::Task<> selectFile(DeviceEntity device, QWidget* dialogParent);
    // Shows the upload dialog; a successful end clears the selection.
    QCoro::Task<> upload(QStringList paths, DeviceEntity device, QWidget* dialogParent);

    PairingSession& pairing() { return *pairing_; }

signals:
    void sharePathsChanged();
    void changed();
    void searchingChanged(bool searching);

private:
    QCoro::Task<> onReply(DeviceEntity device);
    QCoro::Task<> pairAccepted(DeviceEntity device);

    QStringList sharePaths_;
    FilePicker picker_;
    DeviceDiscovery discovery_{DiscoveryPage::directTransfer};
    PairingSession* pairing_;
    QList<DeviceEntity> discovered_;
    QList<DeviceEntity> scanList_;
    QList<Connection> paired_;
    bool closed_ = false;
};

// Registers the controller lazily for the route.
void directTransferBinding();

}  // namespace iw::assistant::direct_transfer

namespace iw::assistant {
using direct_transfer::DirectTransferLogic;
}
