#include "file_explorer/file_sync_badge.h"

#include "lib_base/alog.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

#include <exception>

namespace iw::file_explorer {

QString resolveFileAbsolutePath(const FileEntity& entity) {
    QString path = entity.path();
    if (entity.isCloud()) {
        try {
            path = entity.getLocalFile();
        } catch (const std::exception& error) {
            // Without a counterpart (no sync folder, an illegal path) the badge stays empty.
            ALog(QStringLiteral("resolveFileAbsolutePath ") + QString::fromUtf8(error.what()));
        }
    }
    return QDir::cleanPath(path);
}

bool statusChangeAffectsPath(const QString& changedPath, const QString& ownPath) {
    const QString changed = QDir::cleanPath(changedPath);
    const QString own = QDir::cleanPath(ownPath);
    const auto within = [](const QString& inner, const QString& outer) {
        return inner.startsWith(outer) && (outer.endsWith(u'/') || inner.at(outer.size()) == u'/');
    };
    if (changed == own) return true;
    return (own.size() > changed.size() && within(own, changed)) || (changed.size() > own.size() && within(changed, own));
}

SyncStatusIcon::SyncStatusIcon(std::optional<FileSyncOverlayStatus> status, int size, QWidget* parent)
    : QWidget(parent), status_(status) {
    setFixedSize(size, size);
    showTurning();
}

void SyncStatusIcon::setStatus(std::optional<FileSyncOverlayStatus> status) {
    if (status == status_) return;
    status_ = status;
    showTurning();
    update();
}

void SyncStatusIcon::showTurning() {
    const bool syncing = status_ == FileSyncOverlayStatus::syncing;
    if (syncing == (turning_ != nullptr)) return;
    if (!syncing) {
        delete turning_.data();
        return;
    }
    turning_ = new ui::LogoRotate(asset(), width(), this);
    turning_->show();
}

QString SyncStatusIcon::asset() const {
    if (!status_) return {};
    switch (*status_) {
    case FileSyncOverlayStatus::syncing: return QStringLiteral(":/file_explorer/assets/images/icon_syncing.svg");
    case FileSyncOverlayStatus::synced: return QStringLiteral(":/file_explorer/assets/images/icon_sync.svg");
    case FileSyncOverlayStatus::failed: return QStringLiteral(":/file_explorer/assets/images/icon_sync_failed.svg");
    case FileSyncOverlayStatus::unsynced: return {};
    }
    return {};
}

void SyncStatusIcon::paintEvent(QPaintEvent*) {
    const QString file = asset();
    if (file.isEmpty() || turning_) return;
    QPainter painter(this);
    QSvgRenderer(file).render(&painter, QRectF(rect()));
}

FileSyncStatusBadge::FileSyncStatusBadge(FileEntity entity, int size, QWidget* parent)
    : QWidget(parent), entity_(std::move(entity)), icon_(new SyncStatusIcon(std::nullopt, size, this)) {
    setFixedSize(size, size);
    providerChanges_ = connect(&FileExplorerSyncStatus::instance(), &FileExplorerSyncStatus::providerChanged, this,
                               &FileSyncStatusBadge::bind);
    bind();
}

FileSyncStatusBadge::~FileSyncStatusBadge() {
    disconnect(providerChanges_);
    disconnect(changes_);
}

void FileSyncStatusBadge::setEntity(FileEntity entity) {
    entity_ = std::move(entity);
    refresh();
}

void FileSyncStatusBadge::bind() {
    IFileSyncOverlayStatus* provider = FileExplorerSyncStatus::instance().provider();
    if (provider == bound_ && (provider == nullptr || changes_)) {
        refresh();
        return;
    }
    bound_ = provider;
    disconnect(changes_);
    changes_ = {};
    refresh();
    if (provider == nullptr) return;
    changes_ = connect(provider, &IFileSyncOverlayStatus::statusChanged, this, [this](const QString& changed) {
        if (statusChangeAffectsPath(changed, resolveFileAbsolutePath(entity_))) refresh();
    });
}

void FileSyncStatusBadge::refresh() {
    icon_->setStatus(bound_ ? bound_->statusOf(resolveFileAbsolutePath(entity_)) : std::nullopt);
}

FileSyncStatusOverlay::FileSyncStatusOverlay(QWidget* child, FileEntity entity, QWidget* parent)
    : QWidget(parent), child_(child), badge_(new FileSyncStatusBadge(std::move(entity), kBadgeSize, this)) {
    child_->setParent(this);
    badge_->raise();
}

void FileSyncStatusOverlay::resizeEvent(QResizeEvent*) {
    child_->setGeometry(rect());
    badge_->move(kBadgeInset, height() - kBadgeInset - kBadgeSize);
}

}  // namespace iw::file_explorer
