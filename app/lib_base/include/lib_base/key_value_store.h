#pragma once
// KeyValueStore: a named map of JSON values kept in memory and saved to files in a folder
// (see store_file.h for the files). One object per name in the process.
//
// - read answers from memory; nothing is read from disk after opening.
// - write changes the map at once, then calls the key's listeners synchronously in
//   registration order (also for an unchanged value and for null, which removes the key),
//   then schedules a save. Writes made before the scheduled save starts are saved together;
//   saves run one after another on a worker, each on a copy of the map.
// - erase removes every key and tells no listener.
// UI thread only (the thread that opened the store).

#include "core/iw_error.h"
#include "lib_base/store_file.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw {

using StoreJson = nlohmann::ordered_json;

class StoreError : public IwError {
public:
    using IwError::IwError;
};

namespace detail {
// The outcome of one save, shared by every write it holds.
class SaveBatch : public QObject {
    Q_OBJECT
public:
    void finish(const QString& failure);
    bool done = false;
    QString failure;
signals:
    void finished();
};
}  // namespace detail

// The save that holds a write. Waiting is optional: the value is in memory either way.
class StoreSave {
public:
    explicit StoreSave(std::shared_ptr<detail::SaveBatch> batch) : batch_(std::move(batch)) {}
    // Completes when the save has written both files; throws StoreError when it failed.
    QCoro::Task<> wait() const;

private:
    std::shared_ptr<detail::SaveBatch> batch_;
};

class KeyValueStore : public QObject, public std::enable_shared_from_this<KeyValueStore> {
    Q_OBJECT
public:
    using Listener = std::function<void(const StoreJson& value)>;
    // Removes the listener it was returned for; calling it again does nothing.
    using RemoveListener = std::function<void()>;

    // The store of that name, loaded. A second opening returns the same object; the folder
    // and key of the first opening apply. A password of none makes a plain store.
    // Throws StoreError when the folder cannot be used.
    static QCoro::Task<std::shared_ptr<KeyValueStore>> open(QString name, QString folder,
                                                            std::optional<QString> password);

    // Test seam: forgets every open store, so the next open reads the files again.
    static void forgetOpenStoresForTests();

    ~KeyValueStore() override;

    const QString& name() const { return location_.name; }

    // The value, or null when the key has none.
    StoreJson read(const QString& key) const;
    // The whole map (a copy).
    StoreJson snapshot() const { return map_; }

    StoreSave write(const QString& key, StoreJson value);
    StoreSave remove(const QString& key) { return write(key, nullptr); }
    StoreSave erase();

    RemoveListener listenKey(const QString& key, Listener listener);

    // The latest scheduled save; waiting for it waits for every earlier one.
    StoreSave lastSave() const { return StoreSave(lastBatch_); }

signals:
    void loaded();

private:
    struct Registration {
        std::uint64_t id;
        std::string key;
        std::shared_ptr<Listener> call;
    };

    KeyValueStore(store_file::Location location);
    QCoro::Task<> load(std::optional<QString> password);
    StoreSave scheduleSave();
    QCoro::Task<> runSaves();

    store_file::Location location_;
    store_file::StoreKey key_;
    StoreJson map_ = StoreJson::object();
    bool isLoaded_ = false;
    std::exception_ptr loadError_;

    std::vector<Registration> listeners_;
    std::uint64_t nextListenerId_ = 0;

    std::shared_ptr<detail::SaveBatch> pending_;    // writes not yet taken by a save
    std::shared_ptr<detail::SaveBatch> lastBatch_;  // the newest batch, pending or running
    bool saving_ = false;
    bool startPosted_ = false;
};

}  // namespace iw
