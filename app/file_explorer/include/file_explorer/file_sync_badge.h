#pragma once
// The sync-state badge of an entry. SyncStatusIcon draws one state (nothing for unsynced or
// none; syncing turns); FileSyncStatusBadge follows the provider held by
// FileExplorerSyncStatus and asks it again whenever a change reaches its own path; FileSyncStatusOverlay puts an 18-pixel badge
// in the bottom-left corner of an entry's preview. UI thread only.

#include "file_explorer/file_entity.h"
#include "file_explorer/file_sync_overlay_status.h"
#include "lib_base/ui/rotate_widget.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace iw::file_explorer {

// The absolute local path whose state the entry's badge shows (a cloud entry's counterpart),
// cleaned of repeated separators and "." / ".." parts.
QString resolveFileAbsolutePath(const FileEntity& entity);
// The two paths are one, or one lies within the other (a common prefix of text is not enough).
bool statusChangeAffectsPath(const QString& changedPath, const QString& ownPath);

class SyncStatusIcon : public QWidget {
    Q_OBJECT
public:
    SyncStatusIcon(std::optional<FileSyncOverlayStatus> status, int size, QWidget* parent = nullptr);

    void setStatus(std::optional<FileSyncOverlayStatus> status);
    std::optional<FileSyncOverlayStatus> status() const { return status_; }
    // The drawing shown, empty for the empty square.
    QString asset() const;
    // The syncing drawing turns (one eased turn a second) while the state is syncing.
    const ui::LogoRotate* turning() const { return turning_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showTurning();

    std::optional<FileSyncOverlayStatus> status_;
    QPointer<ui::LogoRotate> turning_;
};

class FileSyncStatusBadge : public QWidget {
    Q_OBJECT
public:
    FileSyncStatusBadge(FileEntity entity, int size, QWidget* parent = nullptr);
    ~FileSyncStatusBadge() override;

    void setEntity(FileEntity entity);
    std::optional<FileSyncOverlayStatus> status() const { return icon_->status(); }

private:
    void bind();
    void refresh();

    FileEntity entity_;
    SyncStatusIcon* icon_;
    QPointer<IFileSyncOverlayStatus> bound_;
    QMetaObject::Connection changes_;
    QMetaObject::Connection providerChanges_;
};

class FileSyncStatusOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBadgeSize = 18;
    static constexpr int kBadgeInset = 2;

    // Takes the child (the entry's preview), which fills the overlay.
    FileSyncStatusOverlay(QWidget* child, FileEntity entity, QWidget* parent = nullptr);

    FileSyncStatusBadge* badge() const { return badge_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    FileSyncStatusBadge* badge_;
};

}  // namespace iw::file_explorer
