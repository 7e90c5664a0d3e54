#pragma once
// The sync overlay test page's controller: sets, reads and clears the overlay status of a
// picked file or folder, sets the sync root, gives a folder and its direct entries statuses in
// one batch (the folder syncing, its entries syncing, synced, failed in turn), asks the file
// manager to redraw, and keeps the plugin's recent log. Every plugin action runs busy, reloads
// the log afterwards and shows any error's text. Its texts are fixed, not translated.
// UI thread only.

#include "lib_base/dependency_registry.h"
#include "sync_overlay/sync_overlay.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::assistant {

class SyncOverlayTestLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    enum class PickKind { file, folder };
    // The system pickers: a path, or none when cancelled.
    using Picker = std::function<QCoro::Task<std::optional<QString>>(PickKind kind)>;

    explicit SyncOverlayTestLogic(Picker picker = {});

    bool supported() const { return supported_; }
    const QString& platformInfo() const { return platformInfo_; }
    const QString& syncRoot() const { return syncRoot_; }
    const QString& targetPath() const { return targetPath_; }
    bool targetIsFolder() const { return targetIsFolder_; }
    overlay::SyncFileStatus currentStatus() const { return currentStatus_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    const QStringList& logs() const { return logs_; }
    bool busy() const { return busy_; }

    void onReady() override;
    QCoro::Task<> init();
    QCoro::Task<> applyStatus(overlay::SyncFileStatus status);
    QCoro::Task<> clearTargetStatus();
    QCoro::Task<> readStatus();
    QCoro::Task<> pickFile();
    QCoro::Task<> pickFolder();
    QCoro::Task<> pickSyncRoot();
    QCoro::Task<> refreshShell();
    QCoro::Task<> batchApplyToFolder();

signals:
    void changed();

private:
    QCoro::Task<> reloadLogs();
    // Busy, no error; the action, then the log; any error's text; not busy.
    QCoro::Task<> run(std::function<QCoro::Task<>()> action);
    void appendLocal(const QString& text);
    QCoro::Task<> pickTarget(PickKind kind);

    overlay::SyncOverlay overlay_;
    Picker picker_;
    bool supported_ = false;
    QString platformInfo_;
    QString syncRoot_;
    QString targetPath_;
    bool targetIsFolder_ = false;
    overlay::SyncFileStatus currentStatus_ = overlay::SyncFileStatus::unsynced;
    std::optional<QString> errorText_;
    QStringList logs_;
    bool busy_ = false;
};

}  // namespace iw::assistant
