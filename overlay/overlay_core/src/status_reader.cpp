#include "overlay_core/status_reader.h"

#include "overlay_core/named_objects.h"

#include <memory>

namespace iw::overlay {

using namespace std::chrono_literals;

namespace {

// Releases the mutex, when it was taken, at the end of a question.
class HeldMutex {
public:
    explicit HeldMutex(NamedMutex* mutex) : mutex_(mutex) {}
    ~HeldMutex() {
        if (mutex_ != nullptr) mutex_->Unlock();
    }
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;

private:
    NamedMutex* mutex_;
};

}  // namespace

const char* StatusReader::QueryPathStatus(std::u16string_view path) {
    try {
        const std::u16string key = NormalizeOverlayPath(path);
        if (key.empty()) return OverlayStatusName(0);
        const std::lock_guard guard(lock_);
        return query(key);
    } catch (...) {
        return OverlayStatusName(0);
    }
}

const char* StatusReader::query(const std::u16string& key) {
    const char* const unsynced = OverlayStatusName(0);
    // Declared first, so the mapping is dropped before the mutex is released.
    const std::unique_ptr<NamedMutex> mutex = NamedMutex::Open();
    if (mutex && mutex->Lock(250ms) != LockResult::kAcquired) return unsynced;
    const HeldMutex held(mutex.get());

    const std::unique_ptr<NamedMapping> mapping = NamedMapping::OpenReadOnly();
    std::uint8_t headerBytes[kSnapshotHeaderBytes];
    StatusSnapshot header;
    if (mapping && mapping->size() >= kSnapshotHeaderBytes && mapping->copyHeader(headerBytes, kSnapshotHeaderBytes)) {
        header = ReadSnapshotHeader(headerBytes);
    }
    if (!mapping || !IsSnapshotHeaderValid(header, mapping->size())) {
        cache_ = StatusCache();
        return unsynced;
    }
    if (header.generation != cache_.generation || cache_.root.empty()) {
        StatusCache fresh;
        fresh.generation = header.generation;
        const std::uint8_t* const base = mapping->data();
        if (base == nullptr || !ParseStatusSnapshot(header, base, fresh.root, fresh.map)) {
            cache_ = StatusCache();
            return unsynced;
        }
        cache_ = std::move(fresh);
    }
    const std::u16string& root = cache_.root;
    if (root.empty()) return unsynced;
    const bool inside = key == root || (key.size() > root.size() && key.starts_with(root) && key[root.size()] == u'\\');
    if (!inside) return unsynced;
    const auto found = cache_.map.find(key);
    return found == cache_.map.end() ? unsynced : OverlayStatusName(static_cast<std::uint8_t>(found->second));
}

StatusCache StatusReader::cache() {
    const std::lock_guard guard(lock_);
    return cache_;
}

const char* QueryPathStatus(std::u16string_view path) {
    // Ended with the module that holds it: the file manager unloads the extension only once no
    // object of it is alive, and loads it again later, so a reader left behind would be lost on
    // every unload.
    static StatusReader reader;
    return reader.QueryPathStatus(path);
}

}  // namespace iw::overlay
