/*
 * Keeps the device list in the store and holds no copy of it in memory, so each operation reads it
 * afresh. getDevices() and change() first take a turn, then work on the store, then release the
 * turn whether the work succeeded or failed. Adding and removing are small edits handed to
 * change(), which does the reading and writing around them. The store itself is opened at first
 * use and then kept.
 */
#include "assistant/device_manager/device_database.h"

#include "assistant/model/net/completion.h"
#include "core/app_paths.h"
#include "core/copy_of.h"
#include "lib_base/alog.h"
#include "lib_base/app_config.h"


#include <algorithm>
#include <exception>

namespace iw::assistant {

bool sameDevice(const DeviceEntity& a, const DeviceEntity& b) { return a.sn == b.sn; }

StorageDeviceDatabaseImpl::StorageDeviceDatabaseImpl(QString storeName, QString key, QString folder)
    : storeName_(std::move(storeName)), key_(std::move(key)), folder_(std::move(folder)) {}

QCoro::Task<std::shared_ptr<KeyValueStore>> StorageDeviceDatabaseImpl::_storage() {
    // Opening suspends between the test and the assignment; inside a turn no second operation can
    // get here meanwhile and open the store again.
    if (!store_) store_ = co_await KeyValueStore::open(storeName_, folder_, AppConfig::text(config_keys::storePassword));
    co_return copyOf(store_);
}

std::vector<DeviceEntity> StorageDeviceDatabaseImpl::decode(const StoreJson& stored) const {
    std::vector<DeviceEntity> devices;
    // A stored value that is not an array, null for example, counts as an empty list and is no
    // error.
    if (!stored.is_array()) return devices;
    for (const StoreJson& element : stored) {
        // A stored element that is no object gives a device with nothing set.
        devices.push_back(element.is_object() ? DeviceEntity::fromJson(element) : DeviceEntity{});
    }
    return devices;
}

QCoro::Task<> StorageDeviceDatabaseImpl::takeTurn() {
    if (!busy_) {
        // Set without suspending after the test, so on the one thread two callers cannot both find
        // the list free.
        busy_ = true;
        co_return;
    }
    // Waiters take their turns in order; release() hands the turn over without freeing it.
    auto turn = std::make_shared<Completion>();
    waiting_.push_back(turn);
    co_await turn->wait();
}

void StorageDeviceDatabaseImpl::release() {
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    // busy_ stays true here: if it were cleared, a newcomer could slip in before the woken waiter.
    // The waiter leaves the queue before it is completed, so its own release() finds the one after
    // it.
    std::shared_ptr<Completion> next = waiting_.front();
    waiting_.pop_front();
    next->complete();
}

// Takes no turn, and neither does writeKey(), because change() calls both while it holds one.
// Taking a turn here would wait for itself forever.
QCoro::Task<std::vector<DeviceEntity>> StorageDeviceDatabaseImpl::readKey() {
    const std::shared_ptr<KeyValueStore> store = co_await _storage();
    co_return decode(store->read(key_));
}

QCoro::Task<std::vector<DeviceEntity>> StorageDeviceDatabaseImpl::getDevices() {
    co_await takeTurn();
    std::vector<DeviceEntity> devices;
    std::exception_ptr failure;
    try {
        devices = co_await readKey();
    } catch (...) {
        // The failure is kept and thrown again after release(), so one call to release() serves
        // both paths and a failed read does not block the waiters.
        failure = std::current_exception();
    }
    release();
    if (failure) std::rethrow_exception(failure);
    co_return devices;
}

QCoro::Task<> StorageDeviceDatabaseImpl::writeKey(std::vector<DeviceEntity> devices) {
    const std::shared_ptr<KeyValueStore> store = co_await _storage();
    StoreJson list = StoreJson::array();
    for (const DeviceEntity& device : devices) list.push_back(device.toJson());
    // Waits for the write to finish, so the turn is not passed on while it is pending.
    co_await store->write(key_, std::move(list)).wait();
}

QCoro::Task<int> StorageDeviceDatabaseImpl::change(std::function<void(std::vector<DeviceEntity>&)> edit) {
    co_await takeTurn();
    std::exception_ptr failure;
    try {
        std::vector<DeviceEntity> devices = co_await readKey();
        // If the edit throws, nothing is written and the stored list stays as it was.
        edit(devices);
        co_await writeKey(std::move(devices));
    } catch (...) {
        failure = std::current_exception();
    }
    release();
    if (failure) std::rethrow_exception(failure);
    co_return 1;
}

// Adding a known device again moves it to the end: A, B, C plus B gives A, C, B. The lambda owns
// its copy of the device, because the edit may run after this function has returned.
QCoro::Task<int> StorageDeviceDatabaseImpl::addDevice(DeviceEntity device) {
    return change([device = std::move(device)](std::vector<DeviceEntity>& devices) {
        std::erase_if(devices, [&](const DeviceEntity& stored) { return sameDevice(stored, device); });
        devices.push_back(device);
    });
}

// Gives 1 also when no entry matches; the unchanged list is then written back.
QCoro::Task<int> StorageDeviceDatabaseImpl::removeDevice(QString sn) {
    return change([sn = std::move(sn)](std::vector<DeviceEntity>& devices) {
        std::erase_if(devices, [&](const DeviceEntity& stored) { return stored.sn == sn; });
    });
}

QCoro::Task<int> StorageDeviceDatabaseImpl::removeNoToken() {
    return change([](std::vector<DeviceEntity>& devices) {
        std::erase_if(devices, [](const DeviceEntity& stored) { return !stored.token || stored.token->isEmpty(); });
    });
}

StorageDeviceDatabaseImpl& DeviceDatabase::provider() {
    // Never deleted, so operations still pending at exit keep a valid object.
    static StorageDeviceDatabaseImpl* database =
        new StorageDeviceDatabaseImpl(QStringLiteral("link"), QStringLiteral("devices"), applicationSupportDir());
    return *database;
}

}  // namespace iw::assistant
