#include "bridge/collator_registry.h"

#include <map>
#include <mutex>

namespace text_codec::bridge {
namespace {

struct Registry {
    std::mutex mutex;
    std::uint64_t lastHandle = 0;
    std::map<std::uint64_t, SharedCollator> live;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

std::uint64_t registerCollator(SharedCollator collator) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.live.emplace(++r.lastHandle, std::move(collator));
    return r.lastHandle;
}

SharedCollator findCollator(std::uint64_t handle) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.live.find(handle);
    return found == r.live.end() ? nullptr : found->second;
}

void releaseCollator(std::uint64_t handle) {
    SharedCollator released;  // destroyed outside the lock
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.live.find(handle);
    if (found == r.live.end()) return;
    released = std::move(found->second);
    r.live.erase(found);
}

}  // namespace text_codec::bridge
