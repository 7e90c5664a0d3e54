#pragma once
// Live objects by handle. Handles are opaque ids from 1, never reused, so a handle that was freed
// or never made is refused instead of being taken for an address. Thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace text_codec::bridge {

template <class T>
class HandleRegistry {
public:
    using Shared = std::shared_ptr<T>;

    std::uint64_t add(Shared object) {
        std::lock_guard lock(mutex_);
        live_.emplace(++lastHandle_, std::move(object));
        return lastHandle_;
    }

    // Null for an unknown handle. The object stays alive while the caller holds it.
    Shared find(std::uint64_t handle) const {
        std::lock_guard lock(mutex_);
        const auto found = live_.find(handle);
        return found == live_.end() ? nullptr : found->second;
    }

    // Does nothing for an unknown handle.
    void release(std::uint64_t handle) {
        Shared released;  // destroyed outside the lock
        std::lock_guard lock(mutex_);
        const auto found = live_.find(handle);
        if (found == live_.end()) return;
        released = std::move(found->second);
        live_.erase(found);
    }

private:
    mutable std::mutex mutex_;
    std::uint64_t lastHandle_ = 0;
    std::map<std::uint64_t, Shared> live_;
};

}  // namespace text_codec::bridge
