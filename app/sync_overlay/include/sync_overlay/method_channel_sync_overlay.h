#pragma once
// The overlay plugin reached over the method channel "sync_overlay". Arguments go as a map with
// text keys; missing answers read as the safe value of each method (false, "unknown", none,
// unsynced, "failed", an empty list).

#include "method_channels/method_channel.h"
#include "sync_overlay/sync_overlay_platform.h"

namespace iw::overlay {

inline const QString kSyncOverlayChannel = QStringLiteral("sync_overlay");

class MethodChannelSyncOverlay final : public SyncOverlayPlatform {
public:
    QCoro::Task<bool> isSupported() override;
    QCoro::Task<QString> getPlatformInfo() override;
    QCoro::Task<> setSyncRoot(QString path) override;
    QCoro::Task<std::optional<QString>> getSyncRoot() override;
    QCoro::Task<> updateFileStatus(QString path, SyncFileStatus status) override;
    QCoro::Task<> updateBatch(StatusBatch statuses) override;
    QCoro::Task<SyncFileStatus> getFileStatus(QString path) override;
    QCoro::Task<> clearAll(QString path) override;
    QCoro::Task<> refreshShell(std::optional<QString> path) override;
    QCoro::Task<QString> repairOverlayIcons() override;
    QCoro::Task<QStringList> getRecentLogs() override;

private:
    QCoro::Task<QVariant> call(QString method, QVariant arguments = {});

    channels::MethodChannel channel_{kSyncOverlayChannel};
};

}  // namespace iw::overlay
