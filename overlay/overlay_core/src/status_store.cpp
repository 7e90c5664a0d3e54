#include "overlay_core/status_store.h"

namespace iw::overlay {

using namespace std::chrono_literals;

StatusStore::~StatusStore() { CloseStatusMapping(*this); }

bool PublishStatusMap(StatusStore& store) {
    if (!store.mutex_) store.mutex_ = NamedMutex::Create();
    if (!store.mutex_) return false;
    const std::vector<std::uint8_t> payload = SerializeStatusMap(store.root, store.map);
    const std::uint32_t target = ChooseMappingSize(store.mappingSize_, payload.size() + kSnapshotHeaderBytes);
    if (target == 0) return false;
    if (store.mutex_->Lock(2000ms) != LockResult::kAcquired) return false;
    if (!store.mapping_ || store.mappingSize_ < target) {
        // Readers map the object only under the mutex, so the old one is gone once dropped here.
        if (store.mapping_) store.mapping_->Remove();
        store.mapping_.reset();
        store.mappingSize_ = 0;
        store.mapping_ = NamedMapping::Create(target);
        if (!store.mapping_) {
            store.mutex_->Unlock();
            return false;
        }
        store.mappingSize_ = target;
    }
    // The payload's entries: the map less any key too long to store.
    std::uint32_t entryCount = 0;
    for (const auto& [key, code] : store.map) entryCount += key.size() <= kLongestKeyUnits ? 1 : 0;
    WriteStatusSnapshot(store.mapping_->data(), store.mappingSize_, ++store.generation_,
                        static_cast<std::uint32_t>(store.root.size()), entryCount, payload);
    store.mutex_->Unlock();
    return true;
}

void CloseStatusMapping(StatusStore& store) {
    if (!store.mutex_) return;
    const bool locked = store.mutex_->Lock(1000ms) == LockResult::kAcquired;
    if (store.mapping_) store.mapping_->Remove();
    store.mapping_.reset();
    store.mappingSize_ = 0;
    store.mutex_->Remove();
    if (locked) store.mutex_->Unlock();
    store.mutex_.reset();
}

}  // namespace iw::overlay
