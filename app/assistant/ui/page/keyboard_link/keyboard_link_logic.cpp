#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"

#include "assistant/device_manager/device_database.h"
#include "assistant/model/net/transfer_provider.h"
#include "assistant/service/service_helper.h"
#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QPointer>
#include <QStandardPaths>

namespace iw::assistant::keyboard_link {

KeyboardLinkLogic::KeyboardLinkLogic(std::function<QString()> documentsPath) : documentsPath_(std::move(documentsPath)) {
    if (!documentsPath_) {
        documentsPath_ = [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); };
    }
    pairing_ = new PairingSession(_getUsername(),
                                  PairingTexts{QStringLiteral("assistant_keyboard_link_pair_hint"),
                                               QStringLiteral("assistant_keyboard_link_pair_code")},
                                  PairingSession::Outcome{
                                      .accepted = [this](DeviceEntity device) { return pairAccepted(std::move(device)); },
                                      .refused =
                                          [] {
                                              ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"),
                                                                                   {iw::tr(QStringLiteral("assistant_keyboard_link_pair"))}));
                                          },
                                  },
                                  this);
    connect(&discovery_, &DeviceDiscovery::replied, this, &KeyboardLinkLogic::onReply);
    connect(&discovery_, &DeviceDiscovery::searchingChanged, this, &KeyboardLinkLogic::searchingChanged);
}

KeyboardLinkLogic::~KeyboardLinkLogic() = default;

void KeyboardLinkLogic::onReady() {
    clock().singleShot(std::chrono::seconds(1), this, [this] {
        if (!closed_) startDetached(start());
    });
}

QCoro::Task<> KeyboardLinkLogic::start() {
    QPointer<KeyboardLinkLogic> self(this);
    co_await _getDeviceList();
    if (!self || closed_) co_return;
    co_await searchDevice();
}

QCoro::Task<> KeyboardLinkLogic::searchDevice() {
    co_await discovery_.searchDevice([this] {
        discovered_.clear();
        emit changed();
    });
}

QCoro::Task<> KeyboardLinkLogic::_getDeviceList() {
    QPointer<KeyboardLinkLogic> self(this);
    paired_.clear();
    const std::vector<DeviceEntity> stored = co_await DeviceDatabase::provider().getDevices();
    if (!self) co_return;
    paired_.clear();
    for (const DeviceEntity& device : stored) {
        discovered_.removeIf([&](const DeviceEntity& seen) { return sameDevice(seen, device); });
        paired_.append(Connection{device});
    }
    emit changed();
}

void KeyboardLinkLogic::onReply(const DeviceEntity& device) {
    const auto stored = std::find_if(paired_.cbegin(), paired_.cend(),
                                     [&](const Connection& connection) { return sameDevice(connection.device, device); });
    if (stored == paired_.cend()) {
        const auto seen = std::find_if(discovered_.begin(), discovered_.end(), [&](const DeviceEntity& d) { return sameDevice(d, device); });
        if (seen != discovered_.end()) *seen = device;
        else discovered_.append(device);
        emit changed();
        return;
    }
    // A paired serial number from another address changes nothing: only re-pairing moves a device.
    if (stored->device.address != device.address) {
        ALog(QStringLiteral("KeyboardLinkLogic reply of paired ") + device.sn.value_or(QString()) + QStringLiteral(" from ") +
                 device.address.value_or(QString()) + QStringLiteral(" ignored"),
             ALogMode::warning);
        return;
    }
    // The reply refreshes what the tablet tells about itself; its pairing token stays.
    DeviceEntity refreshed = stored->device;
    refreshed.deviceName = device.deviceName;
    refreshed.version = device.version;
    refreshed.port = device.port;
    startDetached(refreshStored(std::move(refreshed)));
}

QCoro::Task<> KeyboardLinkLogic::refreshStored(DeviceEntity device) {
    QPointer<KeyboardLinkLogic> self(this);
    co_await DeviceDatabase::provider().addDevice(std::move(device));
    if (!self) co_return;
    co_await _getDeviceList();
}

QCoro::Task<> KeyboardLinkLogic::pairDevice(DeviceEntity device, QWidget* dialogParent) {
    co_await pairing_->pairDevice(std::move(device), dialogParent);
}

void KeyboardLinkLogic::setPairedFlag(bool on) {
    if (pairedFlag_ == on) return;
    pairedFlag_ = on;
    emit pairedFlagChanged(on);
}

QCoro::Task<> KeyboardLinkLogic::pairAccepted(DeviceEntity device) {
    QPointer<KeyboardLinkLogic> self(this);
    StorageDeviceDatabaseImpl& database = DeviceDatabase::provider();
    const std::vector<DeviceEntity> stored = co_await database.getDevices();
    if (!stored.empty()) {
        if (self) setPairedFlag(false);
        co_await database.removeDevice(stored.back().sn.value_or(QString()));
    }
    co_await database.addDevice(device);
    if (!self) co_return;
    lastSn_ = device.sn.value_or(QString());
    setPairedFlag(true);
    co_await _getDeviceList();
    ui::toast_util::showSuccess(
        iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"), {iw::tr(QStringLiteral("assistant_keyboard_link_pair"))}));
}

QCoro::Task<> KeyboardLinkLogic::remove(DeviceEntity device) {
    QPointer<KeyboardLinkLogic> self(this);
    co_await DeviceDatabase::provider().removeDevice(device.sn.value_or(QString()));
    if (!self) co_return;
    co_await _getDeviceList();
}

QString KeyboardLinkLogic::_getUsername() const {
    const QStringList parts = documentsPath_().split(QLatin1Char('/'));
    if (parts.size() >= 3 && !parts[2].isEmpty()) return parts[2];
    ALog(QStringLiteral("KeyboardLinkLogic _getUsername() e no user folder in ") + documentsPath_(), ALogMode::error);
    if (DependencyRegistry::instance().isRegistered<AuthService>()) {
        if (const std::optional<UserInfoEntity> user = service_helper::userInfo(); user && user->userName) return *user->userName;
    }
    return transfer_provider::getMyDeviceName();
}

QCoro::Task<bool> KeyboardLinkLogic::checkPort(QString address) { return transfer_provider::checkPort(std::move(address)); }

void KeyboardLinkLogic::onClose() {
    closed_ = true;
    discovery_.close();
    cancel();
    // Leaving the page forgets the tablet paired on it during this visit, and only that one.
    if (!lastSn_.isEmpty()) {
        startDetached([](QString sn) -> QCoro::Task<> { co_await DeviceDatabase::provider().removeDevice(sn); }(lastSn_));
    }
}

void keyboardLinkBinding() {
    DependencyRegistry::instance().lazyPut<KeyboardLinkLogic>([] { return std::make_shared<KeyboardLinkLogic>(); });
}

std::shared_ptr<KeyboardLinkLogic> keyboardLinkLogic() {
    if (!DependencyRegistry::instance().isRegistered<KeyboardLinkLogic>()) keyboardLinkBinding();
    return DependencyRegistry::instance().find<KeyboardLinkLogic>();
}

}  // namespace iw::assistant::keyboard_link
