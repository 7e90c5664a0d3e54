#pragma once
// The paired tablets: a JSON array of DeviceEntity under "devices" of the encrypted store
// "link", in the order they were added (the last one is the current tablet). Every operation is
// one read-modify-write of the whole list; they run one after another, never overlapping.
// UI thread.

#include "assistant/model/bean/device_entity.h"
#include "lib_base/key_value_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace iw::assistant {

class Completion;

// Devices are the same tablet when their serial numbers are equal; nothing else counts.
bool sameDevice(const DeviceEntity& a, const DeviceEntity& b);

class StorageDeviceDatabaseImpl {
public:
    // The store lives in folder, opened with the application's store password.
    StorageDeviceDatabaseImpl(QString storeName, QString key, QString folder);

    QCoro::Task<std::vector<DeviceEntity>> getDevices();
    QCoro::Task<std::vector<DeviceEntity>> readKey();
    QCoro::Task<> writeKey(std::vector<DeviceEntity> devices);
    // Removes every entry of the device's serial number, then appends the device. Gives 1.
    QCoro::Task<int> addDevice(DeviceEntity device);
    QCoro::Task<int> removeDevice(QString sn);
    // Removes every device whose token is unset or empty. Gives 1.
    QCoro::Task<int> removeNoToken();

private:
    QCoro::Task<std::shared_ptr<KeyValueStore>> _storage();
    std::vector<DeviceEntity> decode(const StoreJson& stored) const;
    // One read-modify-write of the list in its own turn.
    QCoro::Task<int> change(std::function<void(std::vector<DeviceEntity>&)> edit);
    // Waits until no other operation holds the list, then holds it until release().
    QCoro::Task<> takeTurn();
    void release();

    QString storeName_;
    QString key_;
    QString folder_;
    std::shared_ptr<KeyValueStore> store_;
    bool busy_ = false;
    std::deque<std::shared_ptr<Completion>> waiting_;
};

class DeviceDatabase {
public:
    // The process's store "link", key "devices", in the application-support folder.
    static StorageDeviceDatabaseImpl& provider();
};

}  // namespace iw::assistant
