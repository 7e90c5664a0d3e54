#pragma once
// The file tab's export of a selection into a folder the user picks: notes as PDF, PNG pages or
// text through the note exports' use cases, PDFs with marks through the document exporter, any
// file copied unchanged. Cloud-only files come down first. The dialog registers one controller
// each time it opens, sets `exportKind` once it has classified the selection, and removes it
// from the registry (which calls `onClose`) when it goes; `exportResult` then holds the batch's outcome. One batch at a time; UI thread.

#include "file_explorer/file_entity.h"
#include "file_explorer/pages/export/export_errors.h"

#include "http_client/cancel_token.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"
#include "plugin_note/activity/export/export_options.h"
#include "plugin_note/domain/entities/export_progress.h"
#include "plugin_note/domain/usecases/export_note_png_usecase.h"
#include "plugin_note/domain/usecases/export_pdf_usecase.h"
#include "plugin_note/domain/usecases/export_txt_usecase.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace iw::file_explorer {

// The export's formats; for PDFs with marks, `note` is the plain copy and `png` the export
// with annotations.
enum ExportFileFormat { formatPng = 1, formatPdf = 2, formatTxt = 3, formatNote = 4 };
// The dialog's classification of a selection.
enum ExportKind { kindNotes = 0, kindMarkedPdfs = 1, kindMixed = 2 };

class FileExportLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    FileExportLogic(std::shared_ptr<note::NoteRepository> notes, std::shared_ptr<note::PdfRepository> pdf,
                    QObject* parent = nullptr);
    // Over the note data layer's repositories.
    static std::shared_ptr<FileExportLogic> make();

    ui::ObservableValue<int> format{formatNote};
    ui::ObservableValue<int> pngScale{1};
    std::shared_ptr<note::ExportProgress> progress = std::make_shared<note::ExportProgress>();
    ui::ObservableValue<QString> currentFileName;
    ui::ObservableBool exporting;
    ui::ObservableValue<std::optional<ExportResult>> exportResult;
    std::optional<int> exportKind;
    ui::ObservableValue<plugin_note::ExportHandwritingColor> handwritingColor{plugin_note::ExportHandwritingColor::original};
    ui::ObservableValue<plugin_note::ExportHandwritingPages> handwritingPages{plugin_note::ExportHandwritingPages::all};
    ui::ObservableBool cancelled;

    // The whole batch; the outcome goes to exportResult (nothing when the picker was cancelled,
    // the selection is not classified yet, a batch runs, a download was cancelled or the
    // controller closed meanwhile). `parent` carries the folder picker and the password dialog.
    QCoro::Task<> batchExport(QList<FileEntity> files, QWidget* parent = nullptr);
    // The path written for one file; throws NoteExportException, CancelException or its callees'
    // errors.
    QCoro::Task<QString> exportFile(FileEntity file, QString outDir, QWidget* parent = nullptr);
    // Returns when the note can be exported, else throws NoteExportException.
    QCoro::Task<> checkNoteFile(QString notePath);
    static bool _checkMarkFile(const QString& markPath);
    // The system folder picker, none when cancelled.
    QCoro::Task<std::optional<QString>> _getOutDir(QWidget* parent);
    // The failure text of a batch's error, none for a cancelled download.
    static std::optional<QString> failureText(const std::exception_ptr& error);
    // Cancels the download and every use case, and stops a document export.
    void onClose() override;

signals:
    // The missing language pack was met: the dialog closes and the pack page is offered.
    void langPackMissing();

private:
    QCoro::Task<QString> exportDoc(QString path, QString outDir, QWidget* parent);
    QCoro::Task<QString> exportTxt(QList<int> pages, QString notePath, QString outDir);
    QCoro::Task<QString> exportPDF(QList<int> pages, QString notePath, QString outDir);
    QCoro::Task<QString> exportPNG(QList<int> pages, QString notePath, QString outDir);
    QCoro::Task<QString> exportDirect(QString path, QString outDir);

    std::shared_ptr<note::NoteRepository> notes_;
    std::shared_ptr<note::PdfRepository> pdf_;
    std::shared_ptr<note::ExportNotePNGUseCase> pngUseCase_;
    std::shared_ptr<note::ExportPDFUseCase> pdfUseCase_;
    std::shared_ptr<note::ExportTxtUseCase> txtUseCase_;
    http::CancelToken cancelToken_;
};

}  // namespace iw::file_explorer
