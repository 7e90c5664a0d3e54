#pragma once
// What the file badges need of a sync-status provider: the status of an absolute path (none
// shows no badge) and the paths whose status may have changed, on which a badge asks again.
// FileExplorerSyncStatus holds the provider of all badges. UI thread only.

#include <QObject>
#include <QString>

#include <optional>

namespace iw::file_explorer {

enum class FileSyncOverlayStatus { unsynced, syncing, synced, failed };

QString fileSyncOverlayStatusName(FileSyncOverlayStatus status);
std::optional<FileSyncOverlayStatus> fileSyncOverlayStatusFromName(const QString& name);

class IFileSyncOverlayStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<FileSyncOverlayStatus> statusOf(const QString& absolutePath) const = 0;

signals:
    void statusChanged(const QString& absolutePath);
};

class FileExplorerSyncStatus : public QObject {
    Q_OBJECT
public:
    static FileExplorerSyncStatus& instance();

    IFileSyncOverlayStatus* provider() const { return provider_; }
    // Tells every listener, also when the same provider is set again.
    void setProvider(IFileSyncOverlayStatus* provider);

signals:
    void providerChanged();

private:
    FileExplorerSyncStatus() = default;
    IFileSyncOverlayStatus* provider_ = nullptr;
};

}  // namespace iw::file_explorer
