#pragma once
// The writer's side of the status snapshot: the normalised root and the map it publishes, and
// the named objects it publishes through. One store per plugin; used from one thread.

#include "overlay_core/named_objects.h"
#include "overlay_core/status_snapshot.h"
#include "overlay_core/stored_status_map.h"

#include <memory>
#include <string>

namespace iw::overlay {

class StatusStore {
public:
    StatusStore() = default;
    // Gives up the named objects (CloseStatusMapping).
    ~StatusStore();
    StatusStore(const StatusStore&) = delete;
    StatusStore& operator=(const StatusStore&) = delete;

    std::u16string root;  // normalised
    StoredStatusMap map;  // normalised key → status, never kUnsynced

    // The current mapping's size, 0 while there is none.
    std::uint32_t mappingSize() const { return mappingSize_; }
    std::uint32_t generation() const { return generation_; }

private:
    friend bool PublishStatusMap(StatusStore& store);
    friend void CloseStatusMapping(StatusStore& store);

    std::unique_ptr<NamedMutex> mutex_;
    std::unique_ptr<NamedMapping> mapping_;
    std::uint32_t mappingSize_ = 0;
    std::uint32_t generation_ = 0;
    // The mapping's bytes past this offset are zero (a publish zeros only what the last left).
    std::size_t writtenEnd_ = 0;
};

// Writes the store's root and map as the next generation of the snapshot: the mutex made on the
// first publish, waited for up to 2000 ms; the mapping made, or remade larger, as the snapshot
// needs. False, the old snapshot kept, when the mutex cannot be made or taken, or the snapshot
// would exceed 16 MiB; false, with no snapshot until the next publish, when a new mapping cannot
// be made. The store keeps its root and map either way.
bool PublishStatusMap(StatusStore& store);

// Waits up to 1000 ms for the mutex (going on either way), drops the mapping and the mutex:
// readers then answer unsynced.
void CloseStatusMapping(StatusStore& store);

}  // namespace iw::overlay
