#pragma once
// What the application asks of the overlay plugin, one call per method, answered
// asynchronously. Errors of the plugin (and a missing plugin) reach the caller as exceptions
// of the call. SyncOverlayPlatform::instance() is the process's implementation (the method
// channel one unless a test installs another). UI thread only.

#include "sync_overlay/sync_file_status.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace iw::overlay {

// Path and status pairs of one batch, sent in this order.
using StatusBatch = QList<std::pair<QString, SyncFileStatus>>;

class SyncOverlayPlatform {
public:
    virtual ~SyncOverlayPlatform() = default;

    static SyncOverlayPlatform& instance();
    // Installs an implementation (nullptr restores the method channel one); the caller keeps it.
    static void setInstance(SyncOverlayPlatform* platform);

    virtual QCoro::Task<bool> isSupported() = 0;
    virtual QCoro::Task<QString> getPlatformInfo() = 0;
    virtual QCoro::Task<> setSyncRoot(QString path) = 0;
    virtual QCoro::Task<std::optional<QString>> getSyncRoot() = 0;
    virtual QCoro::Task<> updateFileStatus(QString path, SyncFileStatus status) = 0;
    virtual QCoro::Task<> updateBatch(StatusBatch statuses) = 0;
    virtual QCoro::Task<SyncFileStatus> getFileStatus(QString path) = 0;
    virtual QCoro::Task<> clearAll(QString path) = 0;
    virtual QCoro::Task<> refreshShell(std::optional<QString> path) = 0;
    virtual QCoro::Task<QString> repairOverlayIcons() = 0;
    virtual QCoro::Task<QStringList> getRecentLogs() = 0;
};

}  // namespace iw::overlay
