#pragma once
// The readers' side of the status snapshot: one question per shown item, answered from a cache
// that is parsed again only when the published generation changes. Never fails and never waits
// longer than 250 ms for the writer.

#include "overlay_core/status_snapshot.h"

#include <mutex>
#include <string>

namespace iw::overlay {

// What a reader last parsed; generation 0 and an empty root when there is nothing.
struct StatusCache {
    std::uint32_t generation = 0;
    std::u16string root;
    StatusMap map;
};

class StatusReader {
public:
    // "synced", "syncing", "failed" or "unsynced" for the path. Thread-safe: one question at a
    // time runs.
    const char* QueryPathStatus(std::u16string_view path);

    // A copy of the cache, for tests.
    StatusCache cache();

private:
    const char* query(const std::u16string& key);

    std::mutex lock_;
    StatusCache cache_;
};

// The module's reader, made on the first question and ended with the module (or the process).
const char* QueryPathStatus(std::u16string_view path);

}  // namespace iw::overlay
