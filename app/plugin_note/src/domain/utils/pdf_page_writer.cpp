#include <plugin_note/domain/utils/pdf_page_writer.h>

#include <plugin_note/domain/utils/image_page_pdf.h>
#include <plugin_note/domain/utils/png_image_stream.h>
#include <plugin_note/domain/utils/png_pdf_picture.h>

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

// The pages with their PNGs taken over without a decode and a new compression, when every
// one of them can be.
std::optional<QList<ImagePage>> takenOver(const QList<PdfPagePicture>& pages) {
    QList<ImagePage> taken;
    taken.reserve(pages.size());
    for (const PdfPagePicture& page : pages) {
        QFile file(page.pngPath);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const std::optional<PngImageStream> stream = readPngImageStream(file.readAll());
        std::optional<PdfPicture> picture = stream ? pdfPictureOf(*stream) : std::nullopt;
        if (!picture) return std::nullopt;
        taken.append({page.size, std::move(*picture)});
    }
    return taken;
}

int writeTakenOverPdf(const QList<ImagePage>& pages, const QString& pdfPath, QString* error) {
    const QByteArray bytes = imagePagePdf(pages);
    QFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot write ") + pdfPath;
        return -1;
    }
    return static_cast<int>(pages.size());
}

// Each picture decoded and drawn onto the page: for PNGs of other kinds (interlaced, 16-bit
// alpha, a transparent colour) or damaged ones.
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
        painter.drawImage(fittedAndCentred(picture.size(), page.size), picture);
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
    // Compressing each picture once more took most of an export's time.
    if (const std::optional<QList<ImagePage>> taken = takenOver(pages)) return writeTakenOverPdf(*taken, pdfPath, error);
    return writeDrawnPdf(pages, pdfPath, error);
}

}  // namespace iw::note
