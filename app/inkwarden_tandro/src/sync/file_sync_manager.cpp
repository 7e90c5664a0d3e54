#include "sync/file_sync_manager.h"

#include "sync/sync_overlay_bridge.h"

namespace iw::shell {

class FileSyncManager::OverlayHooks final : public file_sync::SyncOverlayHooks {
public:
    explicit OverlayHooks(SyncOverlayBridge& bridge) : bridge_(bridge) {}
    void onSyncSessionStart() override { bridge_.onSyncSessionStart(); }
    void onSyncSessionEnd(bool success) override { bridge_.onSyncSessionEnd(success); }
    void onSyncSessionCanceled() override { bridge_.onSyncSessionCanceled(); }
    void onSkipped(const QString& path) override { bridge_.onSkipped(path); }
    void onSynced(const QString& path) override { bridge_.onSynced(path); }
    void onOperation(const file_sync::FileOperation& operation) override { bridge_.onOperation(operation); }
    void onOperationComplete(const file_sync::FileOperation& operation) override { bridge_.onOperationComplete(operation); }

    SyncOverlayBridge& bridge_;
};

FileSyncManager::FileSyncManager(std::shared_ptr<file_sync::SyncManager> engine) : engine_(std::move(engine)) {}

FileSyncManager::~FileSyncManager() {
    if (hooks_) engine_->setOverlayBridge(nullptr);
}

void FileSyncManager::setOverlayBridge(SyncOverlayBridge* bridge) {
    if (hooks_ && bridge && &hooks_->bridge_ == bridge) return;
    engine_->setOverlayBridge(nullptr);
    hooks_ = bridge ? std::make_unique<OverlayHooks>(*bridge) : nullptr;
    engine_->setOverlayBridge(hooks_.get());
}

}  // namespace iw::shell
