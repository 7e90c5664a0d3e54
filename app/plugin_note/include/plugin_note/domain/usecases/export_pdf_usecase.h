#pragma once
// Exports chosen pages of a note as one PDF file that never replaces a file with content
// ("out(1).pdf", …). Each page is rendered into a PNG at its page size, the PNGs become pages
// of small PDFs of at most 50 pages (decoded and written on a worker, one batch at a time),
// the small PDFs are appended to the engine's document, the note's links are added on the
// engine's page indexes (web addresses only for http and https), and the engine saves. Every
// export works in a temporary folder of its own below the note cache, removed at every ending.
// Progress goes to the caller's ExportProgress; cancel stops before the next page or link. One
// instance per controller, one export at a time; UI thread.

#include <plugin_note/domain/entities/export_progress.h>
#include <plugin_note/domain/entities/link_entity.h>
#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/usecases/base/pdf_base_usecase.h>
#include <plugin_note/domain/usecases/generate_thumbnails_usecase.h>

#include <QList>
#include <QString>

#include <memory>

namespace iw::note {

struct ExportPDFParams {
    QString pdfPath;  // must hold a "."
    QString notePath;
    QList<int> pageList;  // 1-based, in output order
    std::shared_ptr<ExportProgress> progress = std::make_shared<ExportProgress>();
};

class ExportPDFUseCase : public PDFBaseUseCase<Result<QString>, ExportPDFParams> {
public:
    ExportPDFUseCase(std::shared_ptr<PdfRepository> pdf, std::shared_ptr<NoteRepository> notes);

    // The path written, or the failure "导出的页面为空！", "createPDF failed", "cancel" (no
    // output), or the text of what failed: a page batch that could not be written or merged, the
    // save, or an output missing or empty afterwards.
    QCoro::Task<Result<QString>> call(ExportPDFParams params) override;
    // Clears the running flag; the page or link being processed is finished first.
    void cancel() { isRunning_ = false; }
    bool isRunning() const { return isRunning_; }

    static constexpr int pagesPerBatch = 50;

private:
    QCoro::Task<Result<QString>> _exportPDF(ExportPDFParams params, QString dir);
    QCoro::Task<bool> _addLinks(const ExportPDFParams& params);

    GenerateThumbnailsUseCase _generateThumbnailsUseCase;
    bool isRunning_ = false;
};

// The first of the path, then "<path before its last '.'>(k).pdf" for k = 1, 2, …, at which no
// non-empty file lies.
QString checkPDFName(const QString& path);

}  // namespace iw::note
