/*
 * Keeps three device lists in step: discovered_ holds the devices that answered the current
 * search, paired_ is rebuilt from the database with an online flag taken from discovered_, and
 * scanList_ is discovered_ minus paired_. Since scanList_ depends on paired_, the database reload
 * runs first wherever both change. The coroutines can outlive the controller, so after a co_await
 * they test a QPointer before touching members again. onReady starts the chain of cleanup, loading
 * and searching; onClose ends searching and pairing.
 */
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"

#include "assistant/device_manager/device_database.h"
#include "assistant/model/net/transfer_provider.h"
#include "assistant/ui/page/direct_transfer/upload_dialog.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/toast_util.h"

#include <QFileDialog>
#include <QPointer>

namespace iw::assistant::direct_transfer {
namespace {

// The Qt call returns only once its dialog has closed, so this coroutine never suspends; it exists
// to give the call the FilePicker signature.
QCoro::Task<QStringList> systemPicker(QWidget* parent) {
    co_return QFileDialog::getOpenFileNames(parent);
}

// For the log only: serials "A1" and a missing one give "[A1, null]", an empty list gives "[]".
QString serialsText(const QList<DeviceEntity>& devices) {
    QStringList sns;
    for (const DeviceEntity& device : devices) sns << device.sn.value_or(QStringLiteral("null"));
    return QLatin1Char('[') + sns.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

DirectTransferLogic::DirectTransferLogic(QStringList sharePaths, FilePicker picker)
    : sharePaths_(std::move(sharePaths)), picker_(picker ? std::move(picker) : FilePicker(&systemPicker)) {
    pairing_ = new PairingSession(transfer_provider::getMyDeviceName(),
                                  PairingTexts{QStringLiteral("assistant_lan_transfer_pair_hint"),
                                               QStringLiteral("assistant_lan_transfer_pair_code")},
                                  PairingSession::Outcome{
                                      .accepted = [this](DeviceEntity device) { return pairAccepted(std::move(device)); },
                                      .refused =
                                          [] {
                                              ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"),
                                                                                   {iw::tr(QStringLiteral("assistant_lan_transfer_pair"))}));
                                          },
                                  },
                                  this);
    // onReply takes its device by value, because the reference from the signal may be gone once
    // the coroutine has suspended.
    connect(&discovery_, &DeviceDiscovery::replied, this, [this](const DeviceEntity& device) { startDetached(onReply(device)); });
    connect(&discovery_, &DeviceDiscovery::searchingChanged, this, &DirectTransferLogic::searchingChanged);
}

DirectTransferLogic::~DirectTransferLogic() = default;

// The parameter is read last and wins: arguments ["a", "b"] with filePath "c" leave ["c"]. With
// neither present the selection stays, yet the signal is still emitted.
void DirectTransferLogic::takeRoute(const routing::RouteSettings& settings) {
    if (settings.arguments.metaType() == QMetaType::fromType<QStringList>()) {
        sharePaths_ = settings.arguments.toStringList();
    }
    if (const std::optional<QString> path = settings.parameter(QStringLiteral("filePath"))) sharePaths_ = QStringList{*path};
    emit sharePathsChanged();
}

void DirectTransferLogic::reloadSharePath(QStringList paths) {
    sharePaths_ = std::move(paths);
    emit sharePathsChanged();
}

void DirectTransferLogic::onReady() { startDetached(start()); }

QCoro::Task<> DirectTransferLogic::start() {
    QPointer<DirectTransferLogic> self(this);
    try {
        co_await DeviceDatabase::provider().removeNoToken();
    } catch (...) {
        ALog(QStringLiteral("removeNoToken failed ") + errorText(std::current_exception()), ALogMode::error);
    }
    // onClose may have run during the wait while the object still lives; closed_ then keeps
    // start() from searching on a closed discovery_.
    if (!self || closed_) co_return;
    co_await _getPairedDeviceList();
    if (!self || closed_) co_return;
    co_await searchDevice();
}

QCoro::Task<> DirectTransferLogic::searchDevice() {
    // The reset is handed over as a callback for discovery_ to run. It keeps the paired rows but
    // marks them offline; each turns online again when its device answers and onReply reloads the
    // list.
    co_await discovery_.searchDevice([this] {
        discovered_.clear();
        scanList_.clear();
        for (Connection& connection : paired_) connection.online = false;
        emit changed();
    });
}

QCoro::Task<> DirectTransferLogic::_getPairedDeviceList() {
    QPointer<DirectTransferLogic> self(this);
    const std::vector<DeviceEntity> stored = co_await DeviceDatabase::provider().getDevices();
    if (!self) co_return;
    // Cleared only after the read, so a read that throws leaves the former rows. discovered_ is
    // also consulted after the wait, which counts replies that came in meanwhile. Stored A and B
    // with discovered B and C give A offline and B online.
    paired_.clear();
    for (const DeviceEntity& device : stored) {
        const bool online = std::any_of(discovered_.cbegin(), discovered_.cend(), [&](const DeviceEntity& d) { return sameDevice(d, device); });
        ALog(QStringLiteral("receive: ") + device.sn.value_or(QString()) + QStringLiteral(" ") +
             (online ? QStringLiteral("true") : QStringLiteral("false")));
        paired_.append(Connection{device, online});
    }
    emit changed();
}

// Needs an up-to-date paired_. With discovered B and C and paired A and B, only C is left to offer
// for pairing.
void DirectTransferLogic::_getScanDeviceList() {
    ALog(QStringLiteral("_getScanDeviceList: ") + serialsText(discovered_) + QStringLiteral(" ") + QString::number(paired_.size()));
    scanList_.clear();
    for (const DeviceEntity& device : discovered_) {
        const bool isPaired = std::any_of(paired_.cbegin(), paired_.cend(), [&](const Connection& c) { return sameDevice(c.device, device); });
        if (!isPaired) scanList_.append(device);
    }
    emit changed();
}

QCoro::Task<> DirectTransferLogic::onReply(DeviceEntity device) {
    QPointer<DirectTransferLogic> self(this);
    const auto seen = std::find_if(discovered_.begin(), discovered_.end(), [&](const DeviceEntity& d) { return sameDevice(d, device); });
    // A repeated reply replaces the earlier entry, so a device is listed once and with its latest
    // data. This must come before the reload below, which derives the online flags from
    // discovered_.
    if (seen != discovered_.end()) *seen = device;
    else discovered_.append(device);
    const bool isPaired = std::any_of(paired_.cbegin(), paired_.cend(), [&](const Connection& c) { return sameDevice(c.device, device); });
    if (isPaired) {
        co_await _getPairedDeviceList();
        if (!self) co_return;
    }
    _getScanDeviceList();
}

QCoro::Task<> DirectTransferLogic::pairDevice(DeviceEntity device, QWidget* dialogParent) {
    co_await pairing_->pairDevice(std::move(device), dialogParent);
}

// Runs when the pairing session reports acceptance. Storing the device, reloading paired_ and then
// refiltering moves it from the found list to the paired one.
QCoro::Task<> DirectTransferLogic::pairAccepted(DeviceEntity device) {
    QPointer<DirectTransferLogic> self(this);
    ui::toast_util::showSuccess(
        iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"), {iw::tr(QStringLiteral("assistant_lan_transfer_pair"))}));
    co_await DeviceDatabase::provider().addDevice(std::move(device));
    if (!self) co_return;
    co_await _getPairedDeviceList();
    if (!self) co_return;
    _getScanDeviceList();
}

QCoro::Task<> DirectTransferLogic::remove(DeviceEntity device) {
    QPointer<DirectTransferLogic> self(this);
    // The device stays in discovered_, so one that answered the current search shows up again
    // among those that can be paired.
    co_await DeviceDatabase::provider().removeDevice(device.sn.value_or(QString()));
    if (!self) co_return;
    co_await _getPairedDeviceList();
    if (!self) co_return;
    _getScanDeviceList();
}

QCoro::Task<> DirectTransferLogic::selectFile(DeviceEntity device, QWidget* dialogParent) {
    if (!sharePaths_.isEmpty()) {
        co_await upload(sharePaths_, std::move(device), dialogParent);
        co_return;
    }
    QPointer<DirectTransferLogic> self(this);
    const QStringList picked = co_await picker_(dialogParent);
    if (!self || picked.isEmpty()) co_return;
    // Picked files go straight to the upload and never enter sharePaths_, so the selection and its
    // signal are untouched while they are sent.
    co_await upload(picked, std::move(device), dialogParent);
}

QCoro::Task<> DirectTransferLogic::upload(QStringList paths, DeviceEntity device, QWidget* dialogParent) {
    QPointer<DirectTransferLogic> self(this);
    const std::optional<bool> result = co_await ui::showDialog(dialogParent, new UploadDialog(paths, device), ui::Dismissible::Yes);
    // An optional equals true only when it holds true: a refusal (false) and a dismissed dialog
    // (empty) both keep the selection for another try.
    if (self && result == true) reloadSharePath({});
}

void DirectTransferLogic::onClose() {
    // Set first, so that a start() still waiting sees it when it resumes.
    closed_ = true;
    discovery_.close();
    cancel();
}

void directTransferBinding() {
    DependencyRegistry::instance().lazyPut<DirectTransferLogic>([] { return std::make_shared<DirectTransferLogic>(); });
}

}  // namespace iw::assistant::direct_transfer
