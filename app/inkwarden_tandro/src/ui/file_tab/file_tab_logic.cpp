/*
 * Fills the container controller with the root folders and refreshes it when the sync folder
 * becomes ready. onInit starts the load without waiting for it and then subscribes to the
 * service's state; reloadRootList waits for the folder, lists the roots and opens the first one.
 * onClose drops the subscription before it disposes the container, so no state change reaches a
 * disposed controller.
 */
#include "ui/file_tab/file_tab_logic.h"

#include "file_explorer/file_browser.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "ui/sign_in_state.h"

#include <QPointer>

namespace iw::shell {

FileTabLogic::FileTabLogic() : container_(std::make_unique<file_explorer::FileContainerController>()) {}

FileTabLogic::~FileTabLogic() { QObject::disconnect(stateListener_); }

void FileTabLogic::setRootList(std::vector<file_explorer::FileEntity> roots) {
    rootList_ = std::move(roots);
    emit rootListChanged();
}

void FileTabLogic::onInit() {
    if (!isLogin()) return;
    startDetached(reloadRootList());
    auto& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<SyncDirectoryService>()) return;
    stateListener_ = connect(registry.find<SyncDirectoryService>().get(), &SyncDirectoryService::stateChanged, this,
                             [this](SyncDirectoryState state) {
                                 // The overlay refresh runs detached, so the listing is refreshed
                                 // without waiting for it.
                                 if (state != SyncDirectoryState::ready) return;
                                 startDetached(refreshSyncOverlayRoot());
                                 container_->refreshListing();
                             });
}

QCoro::Task<> FileTabLogic::reloadRootList() {
    // The tab can be closed during a wait. The pointer turns null then and has to be checked after
    // each co_await, before a member is touched.
    QPointer<FileTabLogic> self(this);
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SyncDirectoryService>()) {
        QCoro::Task<bool> ready = registry.find<SyncDirectoryService>()->ensureSyncDirectoryReady();
        co_await std::move(ready);
        if (!self) co_return;
    }
    QCoro::Task<std::vector<file_explorer::FileEntity>> listed = file_explorer::initRootList();
    std::vector<file_explorer::FileEntity> roots = co_await std::move(listed);
    if (!self) co_return;
    setRootList(roots);
    // An empty list is still stored and announced, but the container keeps the root it had.
    if (roots.empty()) co_return;
    container_->changeRootDir(roots.front());
    container_->refreshListing();
}

// The shell's callback does the work; this tab only asks for it.
QCoro::Task<> FileTabLogic::refreshSyncOverlayRoot() {
    CallbackResult result = FileOpenServiceFactory::instance().callFunc(QStringLiteral("refreshSyncOverlayRoot"));
    QCoro::Task<QVariant> outcome = result.outcome();
    co_await std::move(outcome);
}

void FileTabLogic::onClose() {
    QObject::disconnect(stateListener_);
    container_->dispose();
}

}  // namespace iw::shell
