#include "file_explorer/pdf_thumbnail.h"

#include "file_explorer/thumbnail_cache.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "pdf_engine_binding/pdf_engine.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <exception>

namespace iw::file_explorer {
namespace {

PdfThumbnailRenderer& installedRenderer() {
    static PdfThumbnailRenderer renderer;
    return renderer;
}

QString localPathOf(const FileEntity& entity) {
    try {
        return entity.getLocalFile();
    } catch (const std::exception&) {
        return {};  // a cloud entry without a counterpart
    }
}

}  // namespace

QByteArray renderPdfThumbnail(const QString& pdfPath) {
    MuPdfInst* instance = nullptr;
    QByteArray bytes;
    try {
        instance = pdf_engine::newPdfInst();
        const int result = pdf_engine::loadDocument(instance, pdfPath);
        ALog(QStringLiteral("result : ") + QString::number(result));
        if (result == 0 && pdf_engine::getPageCount(instance) >= 1) {
            const pdf_engine::OriginalSize size = pdf_engine::getOriginalWH(instance, 0);
            const QImage page = pdf_engine::renderPagePixmap(instance, 0, kPdfThumbnailWidth / size.width);
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            // The page is opaque: an RGB PNG, as MuPDF writes it, is a quarter smaller to pack.
            // Quality 80 is zlib's fastest level: a preview is small and made again at will.
            if (!page.convertToFormat(QImage::Format_RGB888).save(&out, "PNG", 80)) bytes.clear();
        }
    } catch (const std::exception& error) {
        ALog(QStringLiteral("pdf thumbnail error ") + QString::fromUtf8(error.what()), ALogMode::error);
        bytes.clear();
    }
    if (instance) pdf_engine::freePdfInst(instance);
    return bytes;
}

void setPdfThumbnailRenderer(PdfThumbnailRenderer renderer) { installedRenderer() = std::move(renderer); }

std::optional<QString> pdfThumbnailFor(const QString& pdfPath) {
    if (!QFileInfo(pdfPath).isFile()) return std::nullopt;
    QDir().mkpath(thumbnailFolder());
    const QString preview = thumbnailPath(pdfPath);
    if (QFileInfo::exists(preview)) {
        markThumbnailUsed(preview);
        return preview;
    }
    const PdfThumbnailRenderer& renderer = installedRenderer();
    const QByteArray bytes = renderer ? renderer(pdfPath) : renderPdfThumbnail(pdfPath);
    if (bytes.isEmpty() || !writeThumbnail(preview, bytes)) return std::nullopt;
    return preview;
}

QCoro::Task<std::optional<QString>> loadPdfThumbnail(FileEntity entity) {
    const QString path = localPathOf(entity);
    if (path.isEmpty()) co_return std::nullopt;
    QFuture<std::optional<QString>> work = QtConcurrent::run([path] { return pdfThumbnailFor(path); });
    co_return co_await work;
}

PdfThumbnailWidget::PdfThumbnailWidget(FileEntity entity, QWidget* placeholder, QWidget* parent)
    : QWidget(parent), entity_(std::move(entity)), placeholder_(placeholder) {
    placeholder_->setParent(this);
    startDetached(load());
}

void PdfThumbnailWidget::setEntity(FileEntity entity) {
    if (entity.path() == entity_.path()) return;
    entity_ = std::move(entity);
    startDetached(load());
}

QCoro::Task<> PdfThumbnailWidget::load() {
    QPointer<PdfThumbnailWidget> self(this);
    const int generation = ++generation_;
    loading_ = true;
    QCoro::Task<std::optional<QString>> looking = loadPdfThumbnail(entity_);
    std::optional<QString> preview = co_await std::move(looking);
    // Applied only while the view is shown and the entity is the one asked about.
    if (!self || generation != generation_) co_return;
    loading_ = false;
    preview_ = std::move(preview);
    image_ = preview_ ? QImage(*preview_) : QImage();
    placeholder_->setVisible(image_.isNull());
    update();
    emit previewChanged();
}

void PdfThumbnailWidget::resizeEvent(QResizeEvent*) { placeholder_->setGeometry(rect()); }

void PdfThumbnailWidget::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize shown = image_.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), image_);
}

}  // namespace iw::file_explorer
