/*
 * Connects the tray's keyboard entry with the tablet link: devices come from the device database,
 * while the target address and the discovery go to the shared keyboard-link logic.
 */
#include "services/stored_tablet_link.h"

#include "assistant/device_manager/device_database.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "lib_base/guarded_context.h"

namespace iw::shell {

QCoro::Task<std::vector<PairedTablet>> StoredTabletLink::getDevices() {
    const std::vector<assistant::DeviceEntity> stored = co_await assistant::DeviceDatabase::provider().getDevices();
    std::vector<PairedTablet> tablets;
    for (const assistant::DeviceEntity& device : stored) {
        // A device stored without a name or address stays in the list, with an empty string in
        // that place.
        tablets.push_back(PairedTablet{device.deviceName.value_or(QString()), device.address.value_or(QString())});
    }
    co_return tablets;
}

void StoredTabletLink::setTargetAddress(const QString& address) { assistant::keyboard_link::keyboardLinkLogic()->targetIp = address; }

QCoro::Task<bool> StoredTabletLink::checkPort(QString address) {
    return assistant::keyboard_link::KeyboardLinkLogic::checkPort(std::move(address));
}

// The search runs detached, so the caller gets control back without its outcome.
void StoredTabletLink::searchDevice() { startDetached(assistant::keyboard_link::keyboardLinkLogic()->searchDevice()); }

}  // namespace iw::shell
