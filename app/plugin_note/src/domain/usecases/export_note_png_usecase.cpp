/*
 * Renders the listed pages of a note one by one to PNG files in pngDir, named after the note and
 * the page number. call sets isRunning_ and the loop reads it before each page, so clearing it
 * ends the export with false, leaving the files written so far. A page that fails to render does
 * not stop the others, but makes the final result false.
 */
#include <plugin_note/domain/usecases/export_note_png_usecase.h>

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/entities/page_orien_entity.h>
#include <plugin_note/domain/utils/export_paths.h>

#include <lib_base/alog.h>

#include <memory>

namespace iw::note {

QCoro::Task<bool> ExportNotePNGUseCase::call(ExportNotePNGParams params) {
    if (params.pageList.isEmpty()) co_return true;
    isRunning_ = true;
    QCoro::Task<bool> exporting = _exportPNG(std::move(params));
    co_return co_await std::move(exporting);
}

QCoro::Task<bool> ExportNotePNGUseCase::_exportPNG(ExportNotePNGParams params) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    const std::optional<QString> name = FileUtils::getFileName(params.notePath);
    if (!name || name->isEmpty()) co_return false;
    FileUtils::mkDir(params.pngDir);
    const QString prefix = params.pngDir + QLatin1Char('/') + *name + QStringLiteral("_Page_");
    params.progress->set(0.0, exportingPage(1));
    const qsizetype count = params.pageList.size();
    bool allWritten = true;
    for (qsizetype i = 0; i < count; ++i) {
        if (!isRunning_) co_return false;
        // Progress counts places in the list, not page numbers, and is set before the page is
        // rendered: the first of 4 pages shows 0.25.
        params.progress->set(static_cast<double>(i + 1) / static_cast<double>(count), exportingPage(static_cast<int>(i + 1)));
        QCoro::Task<QList<PageOrienEntity>> asking = notes->getPagesOrienInfo(params.notePath, {params.pageList[i]});
        const QList<PageOrienEntity> orientations = co_await std::move(asking);
        // A page for which the repository returns no orientation is skipped without making the
        // result false.
        if (orientations.isEmpty()) continue;
        const PageOrienEntity& page = orientations.first();
        const QString path = freeExportPath(prefix + QString::number(page.pageNum), QStringLiteral(".png"));
        const QSize size = pageSizeOf(page.orien) * params.scale;
        QCoro::Task<bool> rendering = notes->generateThumbnails(params.notePath, page.pageNum, path, size.width(), size.height());
        if (!co_await std::move(rendering)) {
            ALog(QStringLiteral("exportPNG page %1 not written to %2").arg(page.pageNum).arg(path), ALogMode::error);
            allWritten = false;
        }
    }
    co_return allWritten;
}

}  // namespace iw::note
