#pragma once
// A type-keyed registry of services and page controllers. The application module keeps one
// per process (DependencyRegistry::instance()); the note viewer makes a second one of its own.
//
// - put keeps an instance that is registered already and returns that one.
// - lazyPut stores a factory that runs at the first find.
// - find of an absent type throws RegistryError.
// - remove runs onClose of a Lifecycle entry; a permanent entry is refused unless forced.
// - A Lifecycle entry gets onInit when it is put (or lazily made) and onReady on the next
//   turn of the event loop, after the frame that shows it.
// - Entries made while a route scope is open go when that scope closes, unless permanent.
// - clear removes every entry, newest first; the destructor clears what is left.
// UI thread only.

#include "core/iw_error.h"

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace iw {

class Lifecycle {
public:
    virtual ~Lifecycle() = default;
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}
};

class RegistryError : public IwError {
public:
    using IwError::IwError;
};

enum class Permanence { pageBound, permanent };
enum class RemoveMode { normal, force };

// Outside the registry so that its member initialisers are complete where the registry's
// default arguments use them (clang refuses a nested aggregate there).
struct DependencyOptions {
    QString tag;
    Permanence permanence = Permanence::pageBound;
};

class DependencyRegistry {
public:
    using Options = DependencyOptions;

    DependencyRegistry() = default;
    DependencyRegistry(const DependencyRegistry&) = delete;
    DependencyRegistry& operator=(const DependencyRegistry&) = delete;
    ~DependencyRegistry();

    static DependencyRegistry& instance();

    template <class T>
    std::shared_ptr<T> put(std::shared_ptr<T> object, Options options = {}) {
        auto stored = putErased(key<T>(options.tag), std::static_pointer_cast<void>(object),
                                lifecycleOf(object.get()), options.permanence);
        return std::static_pointer_cast<T>(stored);
    }

    template <class T>
    void lazyPut(std::function<std::shared_ptr<T>()> factory, Options options = {}) {
        lazyPutErased(key<T>(options.tag),
                      [factory = std::move(factory)]() -> Made {
                          std::shared_ptr<T> made = factory();
                          Lifecycle* lifecycle = lifecycleOf(made.get());
                          return {std::static_pointer_cast<void>(std::move(made)), lifecycle};
                      },
                      options.permanence);
    }

    template <class T>
    std::shared_ptr<T> find(const QString& tag = {}) {
        return std::static_pointer_cast<T>(findErased(key<T>(tag)));
    }

    template <class T>
    bool isRegistered(const QString& tag = {}) const {
        return indexOf(key<T>(tag)) >= 0;
    }

    // True when an entry was removed. Throws RegistryError for a permanent entry unless forced.
    template <class T>
    bool remove(const QString& tag = {}, RemoveMode mode = RemoveMode::normal) {
        return removeErased(key<T>(tag), mode);
    }

    // Removes every entry, permanent ones too, newest first, running each onClose. The program's
    // quit runs it while the objects the entries call still live; later entries may use earlier
    // ones, so they go first.
    void clear();
    // Clears the registry also when the calling thread ends, registries in the order asked. A
    // process that ends through exit() (Qt's does when its display goes away) skips its own quit:
    // the main thread's objects are destroyed then, before the static ones that the entries'
    // onClose may still use (this registry among them).
    void clearAtThreadEnd();

    // Route scopes nest; closing one removes the page-bound entries made while it was open.
    void openScope(const QString& route);
    void closeScope(const QString& route);
    // Ends the latest opening of a scope without removing its entries: a route's page built
    // again between openScope and leaveScope puts its entries in that route's scope.
    void leaveScope(const QString& route);

private:
    struct Key {
        std::type_index type;
        QString tag;
        QString typeName;
        bool operator==(const Key& other) const { return type == other.type && tag == other.tag; }
    };
    struct Made {
        std::shared_ptr<void> object;
        Lifecycle* lifecycle = nullptr;
    };
    struct Entry {
        Key key;
        std::shared_ptr<void> object;
        Lifecycle* lifecycle = nullptr;
        std::function<Made()> factory;
        Permanence permanence = Permanence::pageBound;
        QString scope;
        std::shared_ptr<bool> alive;
    };

    template <class T>
    static Key key(const QString& tag) {
        return Key{std::type_index(typeid(T)), tag, demangledTypeName(typeid(T))};
    }
    template <class T>
    static Lifecycle* lifecycleOf(T* object) {
        if constexpr (std::is_base_of_v<Lifecycle, T>) return object;
        else return nullptr;
    }
    static QString demangledTypeName(const std::type_info& type);

    std::shared_ptr<void> putErased(const Key& key, std::shared_ptr<void> object, Lifecycle* lifecycle,
                                    Permanence permanence);
    void lazyPutErased(const Key& key, std::function<Made()> factory, Permanence permanence);
    std::shared_ptr<void> findErased(const Key& key);
    bool removeErased(const Key& key, RemoveMode mode);
    int indexOf(const Key& key) const;
    void start(Entry& entry);
    void close(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<QString> scopes_;
};

}  // namespace iw
