#include "new_sync/auto_sync_wake.h"

namespace iw::file_sync {

void AutoSyncWake::notifyUserFileActivity() {
    const TimePoint now = clock().now();
    if (lastNotifyTime && now - *lastNotifyTime < kMinInterval) return;
    lastNotifyTime = now;
    if (wakeHandler) wakeHandler();
}

void registerAutoSyncWakeHandler(AutoSyncWake::Handler handler) { AutoSyncWake::wakeHandler = std::move(handler); }

}  // namespace iw::file_sync
