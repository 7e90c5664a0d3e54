#include "lib_base/dependency_registry.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace iw {

DependencyRegistry::~DependencyRegistry() { clear(); }

void DependencyRegistry::clear() {
    scopes_.clear();
    // An onClose may remove or register entries: each round takes the newest entry left.
    while (!entries_.empty()) {
        Entry entry = std::move(entries_.back());
        entries_.pop_back();
        close(entry);
    }
}

void DependencyRegistry::clearAtThreadEnd() {
    struct Clearing {
        std::vector<DependencyRegistry*> registries;
        ~Clearing() {
            for (DependencyRegistry* registry : registries) registry->clear();
        }
    };
    thread_local Clearing clearing;
    if (std::find(clearing.registries.begin(), clearing.registries.end(), this) == clearing.registries.end())
        clearing.registries.push_back(this);
}

DependencyRegistry& DependencyRegistry::instance() {
    static DependencyRegistry registry;
    return registry;
}

QString DependencyRegistry::demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

int DependencyRegistry::indexOf(const Key& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key == key) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<void> DependencyRegistry::putErased(const Key& key, std::shared_ptr<void> object,
                                                    Lifecycle* lifecycle, Permanence permanence) {
    if (indexOf(key) >= 0) return findErased(key);
    Entry entry{key, std::move(object), lifecycle, {}, permanence,
                scopes_.empty() ? QString() : scopes_.back(), std::make_shared<bool>(true)};
    entries_.push_back(entry);
    start(entries_.back());
    return entry.object;
}

void DependencyRegistry::lazyPutErased(const Key& key, std::function<Made()> factory, Permanence permanence) {
    if (indexOf(key) >= 0) return;
    entries_.push_back(Entry{key, nullptr, nullptr, std::move(factory), permanence,
                             scopes_.empty() ? QString() : scopes_.back(), std::make_shared<bool>(true)});
}

std::shared_ptr<void> DependencyRegistry::findErased(const Key& key) {
    const int index = indexOf(key);
    if (index < 0) {
        const QString tagged = key.tag.isEmpty() ? QString() : QStringLiteral(" (tag \"%1\")").arg(key.tag);
        throw RegistryError(QStringLiteral("%1%2 not found in the dependency registry").arg(key.typeName, tagged));
    }
    if (!entries_[index].object) {
        Made made = entries_[index].factory();
        Entry& entry = entries_[indexOf(key)];  // the factory may have registered other entries
        entry.object = std::move(made.object);
        entry.lifecycle = made.lifecycle;
        start(entry);
        return entry.object;
    }
    return entries_[index].object;
}

bool DependencyRegistry::removeErased(const Key& key, RemoveMode mode) {
    const int index = indexOf(key);
    if (index < 0) return false;
    if (entries_[index].permanence == Permanence::permanent && mode != RemoveMode::force)
        throw RegistryError(QStringLiteral("%1 is permanent and was not removed").arg(key.typeName));
    Entry entry = std::move(entries_[index]);
    entries_.erase(entries_.begin() + index);
    close(entry);
    return true;
}

void DependencyRegistry::start(Entry& entry) {
    if (!entry.lifecycle) return;
    std::weak_ptr<void> object = entry.object;
    Lifecycle* lifecycle = entry.lifecycle;
    std::weak_ptr<bool> alive = entry.alive;
    // onInit may register other entries, which moves this one in the table: it is not read after.
    lifecycle->onInit();
    // onReady comes after the frame that shows the new entry: the next turn of the loop.
    if (QCoreApplication::instance() == nullptr) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [object, lifecycle, alive] {
            if (auto held = object.lock(); held && !alive.expired()) lifecycle->onReady();
        },
        Qt::QueuedConnection);
}

void DependencyRegistry::close(Entry& entry) {
    entry.alive.reset();
    if (entry.lifecycle && entry.object) entry.lifecycle->onClose();
}

void DependencyRegistry::openScope(const QString& route) { scopes_.push_back(route); }

void DependencyRegistry::leaveScope(const QString& route) {
    const auto latest = std::find(scopes_.rbegin(), scopes_.rend(), route);
    if (latest != scopes_.rend()) scopes_.erase(std::next(latest).base());
}

void DependencyRegistry::closeScope(const QString& route) {
    std::erase(scopes_, route);
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[i].scope != route || entries_[i].permanence == Permanence::permanent) continue;
        Entry entry = std::move(entries_[i]);
        entries_.erase(entries_.begin() + i);
        close(entry);
    }
}

}  // namespace iw
