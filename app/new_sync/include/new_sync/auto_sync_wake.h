#pragma once
// The wake signal of user file activity: the folder watcher raises it, and at most once every
// 2 s (iw::clock()) it calls the handler the shell installs, which reconnects the push socket.
// Process-wide; UI thread only.

#include "core/clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace iw::file_sync {

class AutoSyncWake {
public:
    static constexpr std::chrono::seconds kMinInterval{2};
    using Handler = std::function<void()>;

    // Calls the handler unless the last call that passed lies less than 2 s back; the time is
    // taken even when no handler is installed. A time taken on another clock than the one
    // installed now (clockInstallation) counts as no call.
    static void notifyUserFileActivity();

private:
    friend void registerAutoSyncWakeHandler(Handler handler);
    static inline Handler wakeHandler;
    static inline std::optional<TimePoint> lastNotifyTime;
    static inline std::uint64_t lastNotifyClock = 0;
};

// Installs the handler (an empty one removes it), replacing an earlier one.
void registerAutoSyncWakeHandler(AutoSyncWake::Handler handler);

}  // namespace iw::file_sync
