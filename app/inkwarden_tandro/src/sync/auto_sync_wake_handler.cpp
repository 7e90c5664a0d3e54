#include "sync/auto_sync_wake_handler.h"

#include "lib_base/dependency_registry.h"

namespace iw::shell {

std::function<void()> autoSyncWakeHandler(std::shared_ptr<SyncManager> syncManager) {
    return [syncManager = std::move(syncManager)] {
        syncManager->ensureConnected();
        auto& registry = DependencyRegistry::instance();
        if (registry.isRegistered<SocketManagerService>()) registry.find<SocketManagerService>()->onUserFileActivity();
    };
}

}  // namespace iw::shell
