#pragma once
// The home controller's sync manager over the file sync's own (file_sync::SyncManager): the
// app frame's overlay bridge becomes the engine's overlay hooks once it is handed over, and the
// wake handler's reconnect goes to its automatic sync. UI thread only.

#include "ui/home/home_neighbours.h"

#include "new_sync/sync_manager.h"

#include <memory>

namespace iw::shell {

class FileSyncManager final : public SyncManager {
public:
    explicit FileSyncManager(std::shared_ptr<file_sync::SyncManager> engine);
    ~FileSyncManager() override;

    void init() override { engine_->init(); }
    void cancel() override { engine_->cancel(); }
    void setOverlayBridge(SyncOverlayBridge* bridge) override;
    bool isFileSyncRunning() const override { return engine_->isFileSyncRunning(); }
    QCoro::Task<> startFullSync() override { return engine_->startFullSync(); }
    void ensureConnected() override { engine_->autoSyncManager().ensureConnected(); }

    const std::shared_ptr<file_sync::SyncManager>& engine() const { return engine_; }

private:
    class OverlayHooks;

    std::shared_ptr<file_sync::SyncManager> engine_;
    std::unique_ptr<OverlayHooks> hooks_;
};

}  // namespace iw::shell
