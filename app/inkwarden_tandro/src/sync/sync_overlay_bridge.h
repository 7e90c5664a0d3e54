#pragma once
// SyncOverlayBridge: turns the sync engine's per-file reports into a status for every file and
// folder under the sync root, and publishes them to the overlay plugin (one updateBatch per
// loop turn, however many paths changed) and to the file browser's badges (statusChanged,
// delivered on a later turn, in order). File statuses (leaves) are kept across starts in
// ".sync_overlay_status.json" beside the default sync folder: written 800 ms after the last
// change (each change restarts the wait) and at once when a sync run ends; a folder's status
// always follows from the leaves below it.
//
// Paths outside the root, the root itself and empty paths are ignored by every hook; inside-ness
// is decided by whole path components (PathRules::isInside). Every plugin call is guarded: a
// failure is logged and a failed batch goes out again with the next flush; while the plugin is
// not supported nothing is sent, and everything else holds. Disabled until init; then for good.
// UI thread only.

#include "file_explorer/file_sync_overlay_status.h"
#include "core/clock.h"
#include "new_sync/task/file_operation.h"
#include "sync/leaf_statuses.h"
#include "sync_overlay/sync_overlay.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::shell {

// Where the bridge finds the sync root and the default sync folder (util::getLocalPath and
// util::getDefaultSyncPath in the program).
struct SyncOverlayFolders {
    std::function<QString()> localPath;
    std::function<QString()> defaultSyncPath;
    static SyncOverlayFolders standard();
};

class SyncOverlayBridge final : public file_explorer::IFileSyncOverlayStatus {
    Q_OBJECT
public:
    static constexpr auto kPersistDelay = std::chrono::milliseconds(800);
    static inline const QString kStatusFileName = QStringLiteral(".sync_overlay_status.json");

    explicit SyncOverlayBridge(SyncOverlayFolders folders = SyncOverlayFolders::standard());
    ~SyncOverlayBridge() override;

    // The process's bridge, made on first use and never destroyed.
    static SyncOverlayBridge& instance();

    QCoro::Task<> init();
    QCoro::Task<> onSyncRootChanged(QString path);

    std::optional<file_explorer::FileSyncOverlayStatus> statusOf(const QString& absolutePath) const override;

    // The engine's hooks.
    void onSyncSessionStart();
    void onOperation(const file_sync::FileOperation& operation);
    void onOperationComplete(const file_sync::FileOperation& operation);
    void onSynced(const QString& path);
    void onSkipped(const QString& path);
    void onSyncSessionCanceled();
    void onSyncSessionEnd(bool success);

    // Writes the status file now (quit and the end of a run use it).
    void persistNow();

    bool isEnabled() const { return enabled_; }
    const QString& syncRoot() const { return syncRoot_; }
    const OrderedStatuses& leafStatuses() const { return leaves_.leaves(); }

private:
    std::optional<QString> normalizeRelative(const std::optional<QString>& path) const;
    QString toAbsolute(const QString& relative) const;
    void setLeafStatus(const QString& relative, overlay::SyncFileStatus status);
    void queueWrite(const QString& absolute, overlay::SyncFileStatus status);
    void recomputeAncestors(const QString& relative);
    void forgetActive(const QString& relative);
    void announce(const QString& absolute);
    void broadcastAllStatusChanges();
    void scheduleFlush();
    void schedulePersist();
    QCoro::Task<> flushPending(bool refresh);
    QCoro::Task<> endSession();
    QString statusFilePath();
    void loadPersisted();
    QCoro::Task<> republishNativeStatuses();

    SyncOverlayFolders folders_;
    overlay::SyncOverlay overlay_;
    LeafStatuses leaves_;
    OrderedStatuses pendingWrites_;
    QHash<QString, overlay::SyncFileStatus> publishedStatuses_;
    QStringList pendingAnnouncements_;
    QString syncRoot_;
    std::optional<QString> activePath_;
    bool enabled_ = false;
    bool nativeSupported_ = false;
    bool flushScheduled_ = false;
    std::unique_ptr<Timer> persistTimer_;
    std::optional<QString> statusFilePath_;
};

}  // namespace iw::shell
