#include "lib_base/link_device_storage.h"

#include "lib_base/store_values.h"

#include <QUuid>

namespace iw {

LinkDeviceStorage::LinkDeviceStorage(QString folder) : folder_(std::move(folder)) {}

QCoro::Task<> LinkDeviceStorage::init() {
    box_ = co_await KeyValueStore::open(linkDevicesStoreName, folder_, std::nullopt);
}

QString LinkDeviceStorage::_getClientId() {
    if (std::optional<QString> stored = store_values::text(box_->read(link_device_keys::clientId))) return *stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    setClientId(made);
    return made;
}

StoreSave LinkDeviceStorage::setClientId(const QString& id) {
    return box_->write(link_device_keys::clientId, id.toStdString());
}

}  // namespace iw
