#pragma once
// The file sync's status as the file browser shows it: the push connection's and the running
// sync's SocketStatus with its text, and the error of the latest failure. Registration starts
// the sync manager and points the transfers' status sink here (another device syncing shows
// "waiting"); the sync button's full sync runs through startAllSync.

#include "ui/home/home_neighbours.h"

#include <memory>

namespace iw::shell {

class FileSyncStatusService final : public SyncStatusService {
public:
    explicit FileSyncStatusService(std::shared_ptr<SyncManager> syncManager);

    void onInit() override;
    void onClose() override;

    std::optional<QString> lastStatusText() const override { return lastMessage_; }
    std::optional<SyncErrorState> errorState() const override { return newState_; }
    void showSocketStatus(SocketStatus status, const QString& message = {},
                          std::optional<SyncErrorState> newState = std::nullopt) override;
    QCoro::Task<> startAllSync() override;

    SocketStatus socketStatus() const { return socketStatus_; }

private:
    std::shared_ptr<SyncManager> syncManager_;
    SocketStatus socketStatus_ = SocketStatus::disconnect;
    std::optional<QString> lastMessage_;
    std::optional<SyncErrorState> newState_;
};

}  // namespace iw::shell
