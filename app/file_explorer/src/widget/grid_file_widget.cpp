#include "file_explorer/grid_file_widget.h"

#include "cross_file/disk_job.h"

#include "file_explorer/file_icon.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_names.h"
#include "file_explorer/file_sync_badge.h"
#include "file_explorer/middle_elided_label.h"
#include "file_explorer/note_thumbnail.h"
#include "file_explorer/pdf_thumbnail.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/ui_theme.h"
#include "plugin_note/activity/widgets/note_pages_text.h"

#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace iw::file_explorer {
namespace {

constexpr int kTopSpace = 5;
constexpr int kImageDecodeWidth = 180;
constexpr int kCellGap = 7;

// The kind icon (32 px) on a card of 131 : 176 of the square's width, centred.
class DefaultPreview : public QWidget {
public:
    DefaultPreview(const FileEntity& entity, QWidget* parent) : QWidget(parent), icon_(new FileIcon(entity, 32, this)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(card(), ui::uiTheme().surface);
    }
    void resizeEvent(QResizeEvent*) override {
        icon_->move(rect().center() - QPoint(icon_->width() / 2, icon_->height() / 2) + QPoint(1, 1));
    }

private:
    QRect card() const {
        const double w = qMin(width(), height());
        const QSizeF size(131 * w / 180, 176 * w / 180);
        return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size).toRect();
    }
    FileIcon* icon_;
};

// A local image decoded at 180 px wide, drawn scaled down to fit (never up); the default
// preview until it is read, and when it fails to load.
class ImagePreview : public QWidget {
public:
    ImagePreview(const FileEntity& entity, QWidget* parent) : QWidget(parent), fallback_(new DefaultPreview(entity, this)) {
        startDetached(load(entity.path()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSize shown = image_.size();
        if (shown.width() > width() || shown.height() > height()) shown.scale(size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), image_);
    }
    void resizeEvent(QResizeEvent*) override { fallback_->setGeometry(rect()); }

private:
    QCoro::Task<> load(QString path) {
        QPointer<ImagePreview> self(this);
        QCoro::Task<QImage> decoding = onDisk([path] {
            QImageReader reader(path);
            const QSize full = reader.size();
            if (full.width() > kImageDecodeWidth)
                reader.setScaledSize(QSize(kImageDecodeWidth, full.height() * kImageDecodeWidth / full.width()));
            QImage image = reader.read();
            if (image.isNull()) ALog(QStringLiteral("image preview error ") + reader.errorString());
            return image;
        });
        QImage image = co_await std::move(decoding);
        if (!self || image.isNull()) co_return;
        image_ = std::move(image);
        fallback_->hide();
        update();
    }

    DefaultPreview* fallback_;
    QImage image_;
};

// The first visible entries of a local folder in the order the disk lists them, without
// following links; the reading stops at the count.
std::vector<FileEntity> firstVisibleEntries(const QString& folder, int count) {
    std::vector<FileEntity> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext() && static_cast<int>(entries.size()) < count) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (fileHidden(info.filePath())) continue;
        const bool folderEntry = info.isDir() && !info.isSymLink();
        entries.emplace_back(folderEntry ? EntityKind::localDirectory : EntityKind::localFile, info.filePath());
    }
    return entries;
}

// A file's miniature cell: the preview inside a 1-pixel border of the primary colour.
class BorderedCell : public QWidget {
public:
    BorderedCell(QWidget* inner, QWidget* parent) : QWidget(parent), inner_(inner) { inner_->setParent(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(ui::uiTheme().primary);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void resizeEvent(QResizeEvent*) override { inner_->setGeometry(rect().adjusted(1, 1, -1, -1)); }

private:
    QWidget* inner_;
};

}  // namespace

QWidget* fileThumbnail(const FileEntity& entity, bool directoryThumbnail, QWidget* parent) {
    if (entity.isDirectory()) return new FolderThumbnail(entity, directoryThumbnail, parent);
    if (isImage(entity)) {
        // A cloud image has no preview to be had: the entries of the file tab are local.
        if (!entity.isCloud()) return new ImagePreview(entity, parent);
    } else if (isPdfViewSupport(entity)) {
        return new PdfThumbnailWidget(entity, new DefaultPreview(entity, nullptr), parent);
    } else if (isNote(entity)) {
        return new NoteThumbnailWidget(entity, new DefaultPreview(entity, nullptr), parent);
    }
    return new DefaultPreview(entity, parent);
}

FolderThumbnail::FolderThumbnail(FileEntity folder, bool withMiniature, QWidget* parent)
    : QWidget(parent), folder_(std::move(folder)) {
    if (withMiniature) startDetached(loadMiniature());
}

QCoro::Task<> FolderThumbnail::loadMiniature() {
    QPointer<FolderThumbnail> self(this);
    std::vector<FileEntity> entries;
    try {
        if (folder_.isCloud()) {
            QCoro::Task<std::vector<FileEntity>> listing = folder_.list();
            for (FileEntity& entry : co_await std::move(listing)) {
                if (static_cast<int>(entries.size()) == kMiniatureCount) break;
                if (!fileHidden(entry.path())) entries.push_back(std::move(entry));
            }
        } else {
            const QString path = folder_.path();
            QCoro::Task<std::vector<FileEntity>> listing = onDisk([path] { return firstVisibleEntries(path, kMiniatureCount); });
            entries = co_await std::move(listing);
        }
    } catch (...) {
        co_return;  // the bare folder picture
    }
    if (!self) co_return;
    for (const FileEntity& entry : entries) {
        QWidget* preview = fileThumbnail(entry, false);
        QWidget* cell = entry.isFile() ? new BorderedCell(preview, this) : (preview->setParent(this), preview);
        cell->show();
        cells_.push_back(cell);
    }
    placeCells();
}

void FolderThumbnail::placeCells() {
    const double w = width();
    const double inset = (w - 120.0 * w / 157.0 + 17.0) / 2.0;
    const double cellWidth = (w - 2 * inset - kCellGap) / 2.0;
    const double cellHeight = cellWidth * 157.0 / 120.0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const double x = inset + static_cast<double>(i % 2) * (cellWidth + kCellGap);
        const double y = 16.0 + static_cast<double>(i / 2) * (cellHeight + kCellGap);
        cells_[i]->setGeometry(QRectF(x, y, cellWidth, cellHeight).toRect());
    }
}

void FolderThumbnail::resizeEvent(QResizeEvent*) { placeCells(); }

void FolderThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QSvgRenderer(QStringLiteral(":/file_explorer/assets/images/folder.svg")).render(&painter, QRectF(rect()));
}

GridFileWidget::GridFileWidget(FileEntity entity, QWidget* parent)
    : QWidget(parent),
      entity_(std::move(entity)),
      preview_(new FileSyncStatusOverlay(fileThumbnail(entity_), entity_, this)),
      name_(new MiddleElidedLabel(entity_.name(), this)) {
    setFont(ui::uiTheme().bodyMedium);
    if (isNote(entity_)) pages_ = new plugin_note::NotePagesText(plugin_note::NotePagesText::filePathOf(entity_), nullptr, this);
}

QString GridFileWidget::nameText() const { return name_->text(); }

void GridFileWidget::resizeEvent(QResizeEvent*) {
    const int side = qMax(0, qMin(width(), height() - kTopSpace));
    preview_->setGeometry((width() - side) / 2, kTopSpace, side, side);
    const int line = fontMetrics().height() + 4;
    name_->setGeometry(0, kTopSpace + side, width(), line);
    if (pages_) pages_->setGeometry(0, kTopSpace + side + line, width(), line);
}

}  // namespace iw::file_explorer
