#pragma once
// The export flows of a note window. Confirming the export dialog starts the chosen format's
// flow: the native save or folder dialog (cancelled: the export dialog stays), then the export
// dialog closes, a progress dialog follows the use case, and a written result is offered in the
// path dialog, whose left button shows it in the file manager. A second confirmation within
// 500 ms is dropped. A use case that throws closes the progress dialog and toasts the failure.
// The use cases are made once with the controller and reused by every export (a second export
// is refused while one runs). Made at the first get, found again afterwards. UI thread only.

#include <plugin_note/activity/states/note_state.h>
#include <plugin_note/domain/entities/export_progress.h>
#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/usecases/export_note_png_usecase.h>
#include <plugin_note/domain/usecases/export_pdf_usecase.h>
#include <plugin_note/domain/usecases/export_txt_usecase.h>
#include <plugin_note/domain/usecases/share_note_file_usecase.h>

#include <lib_base/ui/observable_bool.h>

#include <QDialog>
#include <QList>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::plugin_note {

// The formats of the export dialog's rows.
enum ExportFormat { formatPng = 1, formatPdf = 2, formatTxt = 3 };

struct ExportUseCases {
    std::shared_ptr<note::ExportNotePNGUseCase> png;
    std::shared_ptr<note::ExportPDFUseCase> pdf;
    std::shared_ptr<note::ExportTxtUseCase> txt;
    std::shared_ptr<note::ShareNoteFileUseCase> share;

    // The four over the data layer's repositories.
    static ExportUseCases over(std::shared_ptr<note::NoteRepository> notes, std::shared_ptr<note::PdfRepository> pdf);
};

class WindowsExportController : public QObject {
    Q_OBJECT
public:
    // The minimum time between two accepted confirmations, and the PDF flow's start delay.
    static constexpr qint64 kConfirmGapMs = 500;
    static constexpr int kPdfStartDelayMs = 1000;

    WindowsExportController(std::shared_ptr<NoteState> noteState, ExportUseCases useCases);
    static std::shared_ptr<WindowsExportController> get();

    // The dialog's confirmation (the Part's `export`, a C++ keyword): format 1 PNG at pngType
    // times the page size, 2 PDF, 3 TXT. context is the export dialog the flow closes.
    QCoro::Task<> exportPages(QDialog* context, QList<int> pageList, int format, int pngType);
    QCoro::Task<> exportPDF(QDialog* context, QList<int> pageList);
    QCoro::Task<> exportPNG(QDialog* context, QList<int> pageList, int pngType);
    QCoro::Task<> exportTxt(QDialog* context, QList<int> pageList);
    // Shows the progress dialog over the window at the first page's text; true when it closed
    // with an answer (as when running turns false), false when it closed without one.
    QCoro::Task<bool> showProgressDialog(QWidget* window, QString title, std::shared_ptr<note::ExportProgress> progress,
                                         std::shared_ptr<ui::ObservableBool> running);
    // Cancels every export use case, whichever runs.
    void cancelExport();

    const ExportUseCases& useCases() const { return useCases_; }

private:
    QCoro::Task<> _showExportPathDialog(QWidget* window, QString path, bool isExportPNG = false);
    QCoro::Task<> _onExportTxtFailure(QWidget* window, note::Failure failure);

    std::shared_ptr<NoteState> noteState_;
    ExportUseCases useCases_;
    qint64 lastExportTime_ = 0;
};

}  // namespace iw::plugin_note
