#include "overlay_core/status_store.h"

#include <cstring>

namespace iw::overlay {

using namespace std::chrono_literals;

StatusStore::~StatusStore() { CloseStatusMapping(*this); }

bool PublishStatusMap(StatusStore& store) {
    if (!store.mutex_) store.mutex_ = NamedMutex::Create();
    if (!store.mutex_) return false;
    const std::size_t end = kSnapshotHeaderBytes + store.map.payloadBytes(store.root);
    const std::uint32_t target = ChooseMappingSize(store.mappingSize_, end);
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
        std::memset(store.mapping_->data(), 0, target);
        store.writtenEnd_ = 0;
    }
    // Written in place: the view is the only copy of the payload.
    std::uint8_t* const view = store.mapping_->data();
    WriteSnapshotHeader(view, store.mappingSize_, ++store.generation_, static_cast<std::uint32_t>(store.root.size()),
                        static_cast<std::uint32_t>(store.map.size()), static_cast<std::uint32_t>(end - kSnapshotHeaderBytes));
    store.map.writePayload(view + kSnapshotHeaderBytes, store.root);
    if (store.writtenEnd_ > end) std::memset(view + end, 0, store.writtenEnd_ - end);
    store.writtenEnd_ = end;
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
