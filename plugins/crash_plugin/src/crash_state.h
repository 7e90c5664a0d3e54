#pragma once
// The state the fault handlers read: fixed buffers, written from the UI thread only before or
// between faults, read by a handler without locking.

#include <atomic>
#include <cstddef>

namespace iw::crash::detail {

inline constexpr std::size_t kPathBytes = 4096;
inline constexpr std::size_t kContextBytes = 1024;

struct CrashState {
    char folder[kPathBytes] = {};
    char context[kContextBytes] = {};
    std::atomic<bool> active{false};
};

CrashState& state();

// Installs the platform's handlers (again: installs them anew).
void installHandlers();

}  // namespace iw::crash::detail
