#pragma once
// The keyboard-link page's controller: the tablets that answer discovery and are not paired,
// the paired ones, pairing (which replaces the last stored device), removing a pairing, and the
// address of the tablet the keyboard page drives. UI thread.

#include "assistant/device_manager/pairing_session.h"
#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/model/bean/device_entity.h"
#include "lib_base/dependency_registry.h"

#include <QList>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::assistant::keyboard_link {

// A paired tablet as the page lists it.
struct Connection {
    DeviceEntity device;
};

class KeyboardLinkLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // documentsPath gives the user's documents folder (the system's unless a test replaces it).
    explicit KeyboardLinkLogic(std::function<QString()> documentsPath = {});
    ~KeyboardLinkLogic() override;

    void onReady() override;
    void onClose() override;

    const QList<DeviceEntity>& discovered() const { return discovered_; }
    const QList<Connection>& paired() const { return paired_; }
    bool searching() const { return discovery_.searching(); }
    bool pairedFlag() const { return pairedFlag_; }
    const QString& lastSn() const { return lastSn_; }
    QString targetIp;

    QCoro::Task<> start();
    QCoro::Task<> searchDevice();
    void sendRequest(const QString& address) { discovery_.sendRequest(address); }
    QCoro::Task<> _getDeviceList();
    QCoro::Task<> pairDevice(DeviceEntity device, QWidget* dialogParent);
    QCoro::Task<> remove(DeviceEntity device);
    void cancel() { pairing_->cancel(); }
    QString _getUsername() const;
    static QCoro::Task<bool> checkPort(QString address);

    PairingSession& pairing() { return *pairing_; }

signals:
    void changed();
    void searchingChanged(bool searching);
    void pairedFlagChanged(bool on);

private:
    void onReply(const DeviceEntity& device);
    QCoro::Task<> refreshStored(DeviceEntity device);
    QCoro::Task<> pairAccepted(DeviceEntity device);
    void setPairedFlag(bool on);

    std::function<QString()> documentsPath_;
    DeviceDiscovery discovery_{DiscoveryPage::keyboardLink};
    PairingSession* pairing_;
    QList<DeviceEntity> discovered_;
    QList<Connection> paired_;
    bool pairedFlag_ = false;
    QString lastSn_;
    bool closed_ = false;
};

// Registers the controller lazily for the route.
void keyboardLinkBinding();
// The registered controller, registered first when no route did (the tray's keyboard entry
// sets the target tablet before it opens the keyboard page).
std::shared_ptr<KeyboardLinkLogic> keyboardLinkLogic();

}  // namespace iw::assistant::keyboard_link
