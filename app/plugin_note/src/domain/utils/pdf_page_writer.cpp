#include <plugin_note/domain/utils/pdf_page_writer.h>

#include <plugin_note/domain/utils/image_page_pdf.h>
#include <plugin_note/domain/utils/png_image_stream.h>

#include <lib_base/alog.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace iw::note {
namespace {

// One point per pixel of the page.
constexpr int pointsPerInch = 72;

QPageLayout layoutOf(const QSize& size) {
    // An exact match keeps the page at the picture's size instead of the nearest paper size.
    const QPageSize page(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QRectF containedIn(const QSizeF& picture, const QRectF& page) {
    const QSizeF fitted = picture.scaled(page.size(), Qt::KeepAspectRatio);
    return QRectF(page.left() + (page.width() - fitted.width()) / 2, page.top() + (page.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

// The pages with their PNGs' compressed rows, when every one of them can be carried as it is.
std::optional<QList<ImagePage>> carriedPages(const QList<PdfPagePicture>& pages) {
    QList<ImagePage> carried;
    carried.reserve(pages.size());
    for (const PdfPagePicture& page : pages) {
        QFile file(page.pngPath);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        std::optional<PngImageStream> picture = readPngImageStream(file.readAll());
        if (!picture) return std::nullopt;
        carried.append({page.size, std::move(*picture)});
    }
    return carried;
}

int writeCarriedPdf(const QList<ImagePage>& pages, const QString& pdfPath, QString* error) {
    const QByteArray bytes = imagePagePdf(pages);
    QFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot write ") + pdfPath;
        return -1;
    }
    return static_cast<int>(pages.size());
}

// Each picture decoded and drawn onto the page: for PNGs whose rows a PDF image cannot take as
// they are (alpha, interlacing, damage).
int writeDrawnPdf(const QList<PdfPagePicture>& pages, const QString& pdfPath, QString* error) {
    QPdfWriter writer(pdfPath);
    writer.setResolution(pointsPerInch);
    writer.setCreator(QStringLiteral("Inkwarden Tandro"));
    QPainter painter;
    int written = 0;
    for (const PdfPagePicture& page : pages) {
        const QImage picture(page.pngPath);
        if (picture.isNull()) {
            ALog(QStringLiteral("exportPDF: cannot decode ") + page.pngPath, ALogMode::error);
            continue;
        }
        writer.setPageLayout(layoutOf(page.size));
        if (painter.isActive()) {
            writer.newPage();
        } else if (!painter.begin(&writer)) {
            *error = QStringLiteral("cannot write ") + pdfPath;
            return -1;
        }
        // Stored losslessly: the writer's JPEG would blur the strokes.
        if (written == 0) painter.setRenderHint(QPainter::LosslessImageRendering);
        ++written;
        const QRectF area(QPointF(0, 0), QSizeF(page.size));
        painter.drawImage(containedIn(QSizeF(picture.size()), area), picture);
    }
    if (written == 0) return 0;  // the writer made no file: a PDF needs a page
    if (!painter.end()) {
        *error = QStringLiteral("cannot write ") + pdfPath;
        return -1;
    }
    return written;
}

}  // namespace

int writePicturePdf(const QList<PdfPagePicture>& pages, const QString& pdfPath, QString* error) {
    if (pages.isEmpty()) return 0;
    // Carrying the rows as they are spares decoding and compressing each picture once more.
    if (const std::optional<QList<ImagePage>> carried = carriedPages(pages)) return writeCarriedPdf(*carried, pdfPath, error);
    return writeDrawnPdf(pages, pdfPath, error);
}

}  // namespace iw::note
