/*
 * Exports note pages to a PDF: pages are rendered to PNG files, batches of pictures become small
 * PDFs that are merged into the engine's document, and links are added before it is saved. call
 * owns what surrounds this, namely the temporary folder, its lock and the clearing of the engine's
 * cache after a failure, while _exportPDF runs the steps in order. isRunning_ is read before each
 * page and each link, and once it is cleared the export ends with the failure text "cancel".
 */
#include <plugin_note/domain/usecases/export_pdf_usecase.h>

#include "export_failure.h"

#include <plugin_note/common/global.h>
#include <plugin_note/domain/entities/page_orien_entity.h>
#include <plugin_note/domain/utils/export_leftovers.h>
#include <plugin_note/domain/utils/export_paths.h>
#include <plugin_note/domain/utils/pdf_page_writer.h>

#include <core/iw_error.h>
#include <lib_base/alog.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <exception>

namespace iw::note {
namespace {

QRectF rectOf(const LinkRect& rect) { return QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)); }

// A web address the PDF may open: only http and https, so that a link cannot start a local file,
// a script or another program.
bool isWebAddress(const QString& address) {
    // Strict parsing refuses a malformed address instead of repairing it, and an address without a
    // host, such as "https:", is refused too.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The stored word "none" means the same as an empty address; _addLinks makes such a link a jump to
// a page.
bool isNoAddress(const QString& uri) { return uri.isEmpty() || uri == QLatin1String("none"); }

// One batch of pictures into a PDF on a worker, then appended to the engine's document. Empty
// batches add nothing. False with the reason in error when the batch is lost.
QCoro::Task<bool> writeAndMerge(PdfRepository& pdf, QList<PdfPagePicture> batch, QString pdfPath, QString* error) {
    if (batch.isEmpty()) co_return true;
    // The lambda copies the batch and the path, so the worker does not depend on this coroutine's
    // frame.
    auto writing = QtConcurrent::run([batch, pdfPath] {
        QString reason;
        const int written = writePicturePdf(batch, pdfPath, &reason);
        return std::make_pair(written, reason);
    });
    const auto [written, reason] = co_await writing;
    // A negative count means the batch was not written, and reason tells why. Zero is no error but
    // leaves nothing to merge.
    if (written < 0) {
        *error = reason;
        co_return false;
    }
    if (written > 0 && !pdf.mergPDF(pdfPath)) {
        *error = QStringLiteral("mergPDF failed: ") + pdfPath;
        co_return false;
    }
    co_return true;
}

}  // namespace

QString checkPDFName(const QString& path) { return freeNumberedPath(path, QStringLiteral(".pdf")); }

ExportPDFUseCase::ExportPDFUseCase(std::shared_ptr<PdfRepository> pdf, std::shared_ptr<NoteRepository> notes)
    : PDFBaseUseCase(std::move(pdf), notes), _generateThumbnailsUseCase(notes) {}

QCoro::Task<Result<QString>> ExportPDFUseCase::call(ExportPDFParams params) {
    if (params.pageList.isEmpty()) co_return failure(QStringLiteral("导出的页面为空！"));
    isRunning_ = true;
    removeStaleExportSiblings(params.pdfPath);
    const QString cache = co_await Global::noteCacheFilePath();
    QDir().mkpath(cache);
    // A folder of this export's own: two exports of one name never share or delete pages. Its
    // lock keeps another process's clearing of the cache away from it.
    const QTemporaryDir dir(cache + QStringLiteral("/pdf-XXXXXX"));
    if (!dir.isValid()) co_return failure(QStringLiteral("cannot make a folder in ") + cache);
    // Declared after dir, so on leaving, the lock is released before the folder is removed.
    const std::unique_ptr<QLockFile> inUse = lockExportFolder(dir.path());
    if (!inUse) co_return failure(QStringLiteral("cannot lock the folder ") + dir.path());
    const std::shared_ptr<PdfRepository> pdf = sharedPdfRepository();
    std::exception_ptr error;
    try {
        Result<QString> result = co_await _exportPDF(std::move(params), dir.path());
        // A failed result clears the engine's cache here, an exception after the handler below.
        // The exception then becomes a failure with its text, so the caller gets one kind of
        // answer for both.
        if (result.isFailure()) pdf->clearCache();
        co_return result;
    } catch (...) {
        error = std::current_exception();
    }
    pdf->clearCache();
    co_return failure(iw::errorText(error));
}

QCoro::Task<Result<QString>> ExportPDFUseCase::_exportPDF(ExportPDFParams params, QString dir) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    const std::shared_ptr<PdfRepository> pdf = sharedPdfRepository();
    params.progress->set(0.0, exportingPage(1));
    if (!pdf->createPDFDocument()) co_return failure(QStringLiteral("createPDF failed"));
    const qsizetype count = params.pageList.size();
    QList<PdfPagePicture> batch;
    int batchNumber = 0;
    QString error;
    for (qsizetype i = 0; i < count; ++i) {
        if (!isRunning_) co_return failure(QStringLiteral("cancel"));
        params.progress->set(static_cast<double>(i + 1) / static_cast<double>(count), exportingPage(static_cast<int>(i + 1)));
        QCoro::Task<QList<PageOrienEntity>> asking = notes->getPagesOrienInfo(params.notePath, {params.pageList[i]});
        const QList<PageOrienEntity> orientations = co_await std::move(asking);
        if (orientations.isEmpty()) continue;
        const PageOrienEntity& page = orientations.first();
        const QString png = dir + QLatin1Char('/') + QString::number(page.pageNum) + QStringLiteral(".png");
        const QSize size = pageSizeOf(page.orien);
        QCoro::Task<bool> rendering = _generateThumbnailsUseCase.call(
            {.notePath = params.notePath, .pageNum = page.pageNum, .savePath = png, .width = size.width(), .height = size.height()});
        // Just the pictures that were rendered enter the batch; a page that fails is logged and
        // the export goes on.
        if (co_await std::move(rendering))
            batch.append({png, size});
        else
            ALog(QStringLiteral("exportPDF page %1 not rendered").arg(page.pageNum), ALogMode::error);
        if ((i + 1) % pagesPerBatch == 0 || i + 1 == count) {
            const QString batchPath = dir + QStringLiteral("/temp%1.pdf").arg(batchNumber++);
            // exchange hands the pictures over and leaves an empty batch for the next pages. The
            // numbered name gives each batch a file of its own in the folder.
            QCoro::Task<bool> merging = writeAndMerge(*pdf, std::exchange(batch, {}), batchPath, &error);
            if (!co_await std::move(merging)) co_return failure(error);
        }
    }
    // Links refer to pages by number, so they are added after the batches have been merged. A
    // false answer here means a cancel, not a link that was left out.
    if (!co_await _addLinks(params)) co_return failure(QStringLiteral("cancel"));
    // The name is settled just before saving and may differ from params.pdfPath, so callers must
    // use the path in the result.
    const QString name = checkPDFName(params.pdfPath);
    if (!pdf->save(name)) co_return failure(QStringLiteral("save failed: ") + name);
    // QFileInfo gives size 0 for a file that does not exist, so this catches a missing file as
    // well as an empty one after save has reported success.
    if (QFileInfo(name).size() <= 0) co_return failure(QStringLiteral("no PDF written at ") + name);
    co_return Result<QString>::value(name);
}

// Adds the note's own links first, then the external ones. A page link within this note becomes a
// jump, marked by an empty address; a web link keeps its address. Links to other notes, documents
// and knowledge entries are passed over.
QCoro::Task<bool> ExportPDFUseCase::_addLinks(const ExportPDFParams& params) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    PdfRepository& pdf = *sharedPdfRepository();
    QCoro::Task<QList<LinkEntity>> askingLinks = notes->getNoteLinkForExport(params.notePath, params.pageList);
    const QList<LinkEntity> links = co_await std::move(askingLinks);
    QCoro::Task<QList<ExternalLinkEntity>> askingExternals = notes->getExternalLinkForExport(params.notePath, params.pageList);
    const QList<ExternalLinkEntity> externals = co_await std::move(askingExternals);
    QCoro::Task<QString> askingId = notes->fetchNoteFileId(params.notePath);
    const QString fileId = co_await std::move(askingId);
    // Shared by both loops, so that external links pass the same address check. An address that is
    // refused costs just that link, not the export.
    const auto addWebLink = [&pdf](int page, const LinkRect& rect, int destPage, const QString& address) {
        if (isWebAddress(address))
            pdf.createPdfLink(page, rectOf(rect), destPage, address);
        else
            ALog(QStringLiteral("exportPDF: link on page %1 to a non-web address left out").arg(page));
    };
    for (const LinkEntity& link : links) {
        if (!isRunning_) co_return false;
        if (link.type == LinkEntity::notePage && link.fileId == fileId)
            pdf.createPdfLink(link.index, rectOf(link.rect), link.destPageNum, QString());
        else if (link.type == LinkEntity::webAddress)
            addWebLink(link.index, link.rect, link.destPageNum, link.filePath);
    }
    for (const ExternalLinkEntity& link : externals) {
        if (!isRunning_) co_return false;
        if (isNoAddress(link.url))
            pdf.createPdfLink(link.index, rectOf(link.rect), link.destPageNum, QString());
        else
            addWebLink(link.index, link.rect, link.destPageNum, link.url);
    }
    co_return true;
}

}  // namespace iw::note
