#include "sync/sync_directory_callbacks.h"

#include "file_explorer/file_browser.h"
#include "file_explorer/file_sync_overlay_status.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "sync/sync_overlay_bridge.h"
#include "ui/file_tab/file_tab_logic.h"
#include "ui/sign_in_state.h"

namespace iw::shell {

QCoro::Task<> refreshSyncOverlayRoot(SyncOverlayBridge* bridge) {
    if (!isLogin()) co_return;
    auto& registry = DependencyRegistry::instance();
    if (bridge) {
        QCoro::Task<> rooted = bridge->onSyncRootChanged(util::getLocalPath());
        co_await std::move(rooted);
        file_explorer::FileExplorerSyncStatus::instance().setProvider(bridge);
    }
    if (registry.isRegistered<SyncDirectoryService>()) {
        QCoro::Task<> shown = registry.find<SyncDirectoryService>()->refreshDisplayPath();
        co_await std::move(shown);
    }
    if (!registry.isRegistered<FileTabLogic>()) co_return;
    QCoro::Task<std::vector<file_explorer::FileEntity>> listed = file_explorer::initRootList();
    std::vector<file_explorer::FileEntity> roots = co_await std::move(listed);
    // The tab may have gone while the roots were listed.
    if (!registry.isRegistered<FileTabLogic>()) co_return;
    const auto tab = registry.find<FileTabLogic>();
    tab->setRootList(roots);
    if (roots.empty()) co_return;
    tab->container().changeRootDir(roots.front());
    tab->container().refreshListing();
}

void resumeFileSyncAfterDirectoryIfNeeded(std::shared_ptr<SyncManager> syncManager) {
    if (!isLogin()) return;
    const DirectorySyncResumeMode mode = std::exchange(GlobalPath::directorySyncResumeMode, DirectorySyncResumeMode::none);
    if (util::shouldResumeFileSyncAfterDirectory(mode)) startDetached(syncManager->startFullSync());
}

QCoro::Task<> prepareSyncDirectoryMigration(std::shared_ptr<SyncManager> syncManager,
                                            std::shared_ptr<KnowledgeSyncManager> knowledgeSync) {
    syncDirectoryMigrating = true;
    syncManager->cancel();
    QCoro::Task<> stopped = knowledgeSync->stopSync();
    co_await std::move(stopped);
}

QCoro::Task<> finishSyncDirectoryMigration(SyncOverlayBridge* bridge, std::shared_ptr<SyncManager> syncManager) {
    // Files that could not go back stand in the new folder: the engine would take them for
    // deleted from the old one, so it stays stopped until a retry completes the change.
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SyncDirectoryService>() && registry.find<SyncDirectoryService>()->hasUnfinishedMigration()) co_return;
    syncDirectoryMigrating = false;
    if (!isLogin()) co_return;
    QCoro::Task<> refreshed = refreshSyncOverlayRoot(bridge);
    co_await std::move(refreshed);
    syncManager->init();
    resumeFileSyncAfterDirectoryIfNeeded(syncManager);
}

}  // namespace iw::shell
