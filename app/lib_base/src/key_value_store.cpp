#include "lib_base/key_value_store.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/store_cipher.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

#include <map>

namespace iw {
namespace {

QThreadPool& fileWorker();

// Lets the save or load under way, and those queued, finish while the program still has its
// libraries: the worker is never destroyed, so without this a save still writing when main
// returned ran on into the exit handlers (OpenSSL's among them, a crash in its random source).
void waitForFileWorker() { fileWorker().waitForDone(); }

// One worker for the files of every store: saves never overlap, in one store or across stores.
// The application object's destruction waits for it.
QThreadPool& fileWorker() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        qAddPostRoutine(waitForFileWorker);
        return made;
    }();
    return *pool;
}

std::map<QString, std::shared_ptr<KeyValueStore>>& openStores() {
    static std::map<QString, std::shared_ptr<KeyValueStore>> stores;
    return stores;
}

// Kept out of the coroutines: with GCC 12, a capturing lambda inside a co_await expression of
// a loop had its captures destroyed twice (a use after free under ASan).
QFuture<QString> saveOnWorker(const store_file::Location& location, const store_file::StoreKey& key,
                              const StoreJson& map) {
    const QByteArray text = QByteArray::fromStdString(map.dump(-1, ' ', false, StoreJson::error_handler_t::replace));
    return QtConcurrent::run(&fileWorker(), [location, key, text] { return store_file::save(location, text, key); });
}

struct Loaded {
    store_file::StoreKey key;
    store_file::LoadResult result;
};

QFuture<Loaded> loadOnWorker(const store_file::Location& location, const std::optional<QString>& password) {
    return QtConcurrent::run(&fileWorker(), [location, password] {
        Loaded made;
        if (password) made.key = store_cipher::deriveKey(*password);
        made.result = store_file::load(location, made.key);
        return made;
    });
}

std::shared_ptr<detail::SaveBatch> finishedBatch() {
    auto batch = std::make_shared<detail::SaveBatch>();
    batch->done = true;
    return batch;
}

}  // namespace

void detail::SaveBatch::finish(const QString& reason) {
    failure = reason;
    done = true;
    emit finished();
}

QCoro::Task<> StoreSave::wait() const {
    const std::shared_ptr<detail::SaveBatch> batch = batch_;
    if (!batch->done) co_await qCoro(batch.get(), &detail::SaveBatch::finished);
    if (!batch->failure.isEmpty()) throw StoreError(batch->failure);
}

KeyValueStore::KeyValueStore(store_file::Location location)
    : location_(std::move(location)), lastBatch_(finishedBatch()) {}

KeyValueStore::~KeyValueStore() {
    if (pending_) pending_->finish(QStringLiteral("store closed before its save"));
}

QCoro::Task<std::shared_ptr<KeyValueStore>> KeyValueStore::open(QString name, QString folder,
                                                                std::optional<QString> password) {
    auto& stores = openStores();
    if (auto found = stores.find(name); found != stores.end()) {
        std::shared_ptr<KeyValueStore> store = found->second;
        if (!store->isLoaded_) co_await qCoro(store.get(), &KeyValueStore::loaded);
        if (store->loadError_) std::rethrow_exception(store->loadError_);
        co_return store;
    }
    std::shared_ptr<KeyValueStore> store(new KeyValueStore({folder, name}));
    stores.emplace(name, store);
    try {
        co_await store->load(std::move(password));
    } catch (...) {
        store->loadError_ = std::current_exception();
        if (auto entry = stores.find(name); entry != stores.end() && entry->second == store) stores.erase(entry);
    }
    store->isLoaded_ = true;
    emit store->loaded();
    if (store->loadError_) std::rethrow_exception(store->loadError_);
    co_return store;
}

void KeyValueStore::forgetOpenStoresForTests() { openStores().clear(); }

QCoro::Task<> KeyValueStore::load(std::optional<QString> password) {
    QFuture<Loaded> loading = loadOnWorker(location_, password);
    const Loaded loaded = co_await loading;
    if (!loaded.result.failure.isEmpty())
        throw StoreError(QStringLiteral("cannot open store ") + location_.name + QStringLiteral(": ") +
                         loaded.result.failure);
    key_ = loaded.key;
    map_ = loaded.result.map;
    if (loaded.result.saveAtOnce) scheduleSave();
}

StoreJson KeyValueStore::read(const QString& key) const {
    const auto found = map_.find(key.toStdString());
    return found == map_.end() ? StoreJson() : *found;
}

StoreSave KeyValueStore::write(const QString& key, StoreJson value) {
    const std::string name = key.toStdString();
    if (value.is_null()) map_.erase(name);
    else map_[name] = value;

    // A listener may add or remove listeners; those removed before their turn are skipped.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Listener>>> due;
    for (const Registration& registration : listeners_)
        if (registration.key == name) due.emplace_back(registration.id, registration.call);
    for (const auto& [id, call] : due) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const Registration& r) { return r.id == id; });
        if (stillThere) (*call)(value);
    }
    return scheduleSave();
}

StoreSave KeyValueStore::erase() {
    map_ = StoreJson::object();
    return scheduleSave();
}

KeyValueStore::RemoveListener KeyValueStore::listenKey(const QString& key, Listener listener) {
    const std::uint64_t id = nextListenerId_++;
    listeners_.push_back({id, key.toStdString(), std::make_shared<Listener>(std::move(listener))});
    return [weak = weak_from_this(), id] {
        if (std::shared_ptr<KeyValueStore> store = weak.lock())
            std::erase_if(store->listeners_, [id](const Registration& r) { return r.id == id; });
    };
}

StoreSave KeyValueStore::scheduleSave() {
    if (!pending_) pending_ = lastBatch_ = std::make_shared<detail::SaveBatch>();
    if (!saving_ && !startPosted_) {
        // Start on the next turn of the event loop, so the writes of this turn share the save.
        startPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                startPosted_ = false;
                if (!saving_) startDetached(runSaves());
            },
            Qt::QueuedConnection);
    }
    return StoreSave(pending_);
}

QCoro::Task<> KeyValueStore::runSaves() {
    const std::shared_ptr<KeyValueStore> keepAlive = shared_from_this();
    saving_ = true;
    while (pending_) {
        const std::shared_ptr<detail::SaveBatch> batch = std::move(pending_);
        pending_.reset();
        QFuture<QString> saved = saveOnWorker(location_, key_, map_);
        const QString failure = co_await saved;
        if (!failure.isEmpty())
            ALog(QStringLiteral("KeyValueStore ") + location_.name + QStringLiteral(" save failed: ") + failure,
                 ALogMode::error);
        batch->finish(failure);
    }
    saving_ = false;
}

}  // namespace iw
