/*
 * Gives callers a plain object in place of the abstract platform. Each method picks the current
 * platform, moves its arguments on and returns that platform's task as it is. The methods are not
 * coroutines, so the platform is chosen when a method is called, not when the task is awaited.
 */
#pragma once
// SyncOverlay: the application's client of the overlay plugin. It holds nothing; every method
// forwards to SyncOverlayPlatform::instance(), so any number of clients may exist.

#include "sync_overlay/sync_overlay_platform.h"

namespace iw::overlay {

class SyncOverlay {
public:
    QCoro::Task<bool> isSupported() { return platform().isSupported(); }
    QCoro::Task<QString> getPlatformInfo() { return platform().getPlatformInfo(); }
    QCoro::Task<> setSyncRoot(QString path) { return platform().setSyncRoot(std::move(path)); }
    QCoro::Task<std::optional<QString>> getSyncRoot() { return platform().getSyncRoot(); }
    QCoro::Task<> updateFileStatus(QString path, SyncFileStatus status) {
        return platform().updateFileStatus(std::move(path), status);
    }
    QCoro::Task<> updateBatch(StatusBatch statuses) { return platform().updateBatch(std::move(statuses)); }
    QCoro::Task<SyncFileStatus> getFileStatus(QString path) { return platform().getFileStatus(std::move(path)); }
    QCoro::Task<> clearAll(QString path) { return platform().clearAll(std::move(path)); }
    // The default argument exists only here; the platform's own method has to be given the
    // optional explicitly. Without a path the refresh names no particular place.
    QCoro::Task<> refreshShell(std::optional<QString> path = std::nullopt) {
        return platform().refreshShell(std::move(path));
    }
    QCoro::Task<QString> repairOverlayIcons() { return platform().repairOverlayIcons(); }
    QCoro::Task<QStringList> getRecentLogs() { return platform().getRecentLogs(); }

private:
    static SyncOverlayPlatform& platform() { return SyncOverlayPlatform::instance(); }
};

}  // namespace iw::overlay
