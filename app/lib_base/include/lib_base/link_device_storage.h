#pragma once
// LinkDeviceStorage: the plain store "link_devices" with this installation's client id, a
// random version-4 UUID made on first read and kept for ever. UI thread only.

#include "lib_base/key_value_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw {

namespace link_device_keys {
inline const QString clientId = QStringLiteral("client_id");  // not made yet
}  // namespace link_device_keys

inline const QString linkDevicesStoreName = QStringLiteral("link_devices");

class LinkDeviceStorage {
public:
    explicit LinkDeviceStorage(QString folder);

    // Opens "link_devices" (no password). Throws StoreError.
    QCoro::Task<> init();

    // The stored id; on the first call of an installation a new lowercase UUID, stored.
    QString _getClientId();
    StoreSave setClientId(const QString& id);

private:
    QString folder_;
    std::shared_ptr<KeyValueStore> box_;
};

}  // namespace iw
