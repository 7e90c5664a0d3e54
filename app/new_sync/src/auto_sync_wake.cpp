/*
 * Passes user file activity to the one registered wake handler, dropping calls that come within
 * kMinInterval of the last one let through.
 */
#include "new_sync/auto_sync_wake.h"

namespace iw::file_sync {

void AutoSyncWake::notifyUserFileActivity() {
    const TimePoint now = clock().now();
    const std::uint64_t installation = clockInstallation();
    // The interval counts only within one clock installation; times of two clocks don't compare.
    if (lastNotifyTime && lastNotifyClock == installation && now - *lastNotifyTime < kMinInterval) return;
    lastNotifyTime = now;
    lastNotifyClock = installation;
    if (wakeHandler) wakeHandler();
}

void registerAutoSyncWakeHandler(AutoSyncWake::Handler handler) { AutoSyncWake::wakeHandler = std::move(handler); }

}  // namespace iw::file_sync
