/*
 * Exports note pages to PDF, PNG or text and leads the user through the dialogs around it. Each
 * flow asks for a target, closes the export dialog, shows progress while a use case writes, then
 * ends the run and reports the outcome. The progress record and the running flag are shared
 * between the progress dialog and the flow. The flows suspend often, so widgets and the controller
 * are held by guarded pointers.
 */
#include <plugin_note/activity/controllers/windows_export_controller.h>

#include <plugin_note/activity/dialogs/export_progress_dialog.h>
#include <plugin_note/activity/dialogs/tips_dialogs.h>
#include <plugin_note/activity/export/file_dialogs.h>
#include <plugin_note/activity/utils/myscript_lang_export_helper.h>
#include <plugin_note/common/global.h>
#include <plugin_note/injection.h>

#include <core/clock.h>
#include <file_opener/file_manager_reveal.h>
#include <lib_base/alog.h>
#include <lib_base/dependency_registry.h>
#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>
#include <lib_base/ui/toast_util.h>

#include <QPointer>

#include <chrono>
#include <exception>

namespace iw::plugin_note {
namespace {

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
}

// The path with the ending appended unless its part from the last "." is exactly that ending.
QString withEnding(const QString& path, const QString& ending) {
    // The comparison is case-sensitive and looks at the last dot: for ".pdf", "a.pdf" stays,
    // "report.v2" becomes "report.v2.pdf" and "a.PDF" becomes "a.PDF.pdf".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && path.mid(dot) == ending ? path : path + ending;
}

// Prefers the window of the parent, because the export dialog passed in is closed before the later
// dialogs need something to sit on.
QWidget* windowOf(QWidget* context) {
    if (!context) return nullptr;
    return context->parentWidget() ? context->parentWidget()->window() : context->window();
}

// A new run's progress and its running flag (true).
struct Run {
    // Shared ownership lets the dialog and the export each keep these alive, whichever of them
    // finishes last.
    std::shared_ptr<note::ExportProgress> progress = std::make_shared<note::ExportProgress>();
    std::shared_ptr<ui::ObservableBool> running = std::make_shared<ui::ObservableBool>(true);
};

void closeExportDialog(const QPointer<QDialog>& dialog) {
    if (dialog) ui::closeDialog(dialog, false);
}

void logError(const char* flow, const std::exception& error) {
    ALog(QStringLiteral("%1 error:%2").arg(QLatin1String(flow), QString::fromUtf8(error.what())), ALogMode::error);
}

// The failure hint, with the reason the export gave when there is one.
void toastFailure(const QString& reason = {}) {
    const QString hint = iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(QStringLiteral("txt_export"))});
    ui::toast_util::showError(reason.isEmpty() ? hint : hint + u'\n' + reason);
}

// The parameter records are made outside the coroutines: GCC 12 mishandles braced lists in them.
note::ExportPDFParams pdfParams(QString path, QString notePath, QList<int> pages, const Run& run) {
    note::ExportPDFParams params;
    params.pdfPath = std::move(path);
    params.notePath = std::move(notePath);
    params.pageList = std::move(pages);
    params.progress = run.progress;
    return params;
}

note::ExportNotePNGParams pngParams(QString notePath, QList<int> pages, int scale, QString folder, const Run& run) {
    note::ExportNotePNGParams params;
    params.notePath = std::move(notePath);
    params.pageList = std::move(pages);
    params.scale = scale;
    params.pngDir = std::move(folder);
    params.progress = run.progress;
    return params;
}

note::ExportTxtParams txtParams(const NoteState& state, QList<int> pages, QString path, const Run& run) {
    note::ExportTxtParams params;
    params.notePath = state.notePath;
    params.pageList = std::move(pages);
    params.confDir = note::Global::myscriptConfDir();
    params.tmpDir = note::Global::myscriptTempDir();
    // The time suffix gives runs started in different milliseconds separate package paths.
    params.packagePath = note::Global::myscriptPackageDir() + QLatin1Char('_') + QString::number(nowMs());
    params.lang = MyScriptLangExportHelper::resolveExportLang();
    params.txtPath = std::move(path);
    params.noteMode = state.noteMode;
    params.progress = run.progress;
    return params;
}

// The cancel button is relabelled to open the file's location, so in this dialog the answer false
// means "show me the file"; _showExportPathDialog relies on that.
TwoButtonTipsDialog* pathDialog(const QString& path) {
    TipsButtonTexts texts;
    texts.cancelText = iw::tr(QStringLiteral("file_explorer_open_file_path"));
    return new TwoButtonTipsDialog(iw::tr(QStringLiteral("document_export_exporting_title_end")),
                                   iw::tr(QStringLiteral("document_export_exporting_to")) + path, tipsConfirmColor, texts);
}

}  // namespace

// One PNG use case serves both the PNG export and sharing, so cancelling it reaches either. notes
// is copied since several use cases need it, while pdf has a single user and is moved.
ExportUseCases ExportUseCases::over(std::shared_ptr<note::NoteRepository> notes, std::shared_ptr<note::PdfRepository> pdf) {
    ExportUseCases made;
    made.png = std::make_shared<note::ExportNotePNGUseCase>(notes);
    made.pdf = std::make_shared<note::ExportPDFUseCase>(std::move(pdf), notes);
    made.txt = std::make_shared<note::ExportTxtUseCase>(notes);
    made.share = std::make_shared<note::ShareNoteFileUseCase>(notes, made.png);
    return made;
}

WindowsExportController::WindowsExportController(std::shared_ptr<NoteState> noteState, ExportUseCases useCases)
    : noteState_(std::move(noteState)), useCases_(std::move(useCases)) {}

std::shared_ptr<WindowsExportController> WindowsExportController::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<WindowsExportController>()) return registry.find<WindowsExportController>();
    auto& locator = note::injection::locator();
    return registry.put(std::make_shared<WindowsExportController>(
        NoteState::get(), ExportUseCases::over(locator.find<note::NoteRepository>(), locator.find<note::PdfRepository>())));
}

// Entry point that picks the flow by format. Calls that follow too soon are dropped, so a double
// click does not start two exports; a call exactly kConfirmGapMs after the last accepted one is
// still dropped. The time is taken at the start, so it counts even if the user then cancels the
// file dialog. An unknown format does nothing.
QCoro::Task<> WindowsExportController::exportPages(QDialog* context, QList<int> pageList, int format, int pngType) {
    const qint64 now = nowMs();
    if (now - lastExportTime_ <= kConfirmGapMs) co_return;
    lastExportTime_ = now;
    switch (format) {
    case formatPdf: co_await exportPDF(context, std::move(pageList)); break;
    case formatPng: co_await exportPNG(context, std::move(pageList), pngType); break;
    case formatTxt: co_await exportTxt(context, std::move(pageList)); break;
    default: break;
    }
}

QCoro::Task<> WindowsExportController::exportPDF(QDialog* context, QList<int> pageList) {
    QPointer<WindowsExportController> self(this);
    const QPointer<QDialog> dialog(context);
    // The window must be looked up now, while the export dialog still exists.
    const QPointer<QWidget> window(windowOf(context));
    QCoro::Task<std::optional<QString>> choosing =
        fileDialogs().saveFile(context, iw::tr(QStringLiteral("txt_save")), QStringLiteral("pdf"), noteState_->noteName());
    const std::optional<QString> chosen = co_await std::move(choosing);
    // Backing out of the file dialog leaves the export dialog open, since it is closed only after
    // a target has been chosen.
    if (!self || !chosen) co_return;
    closeExportDialog(dialog);
    const Run run;
    // The task starts at once and shows the dialog; it is kept and awaited after the export, so
    // both run side by side.
    QCoro::Task<bool> shown = showProgressDialog(window, iw::tr(QStringLiteral("txt_Exporting_to_PDF")), run.progress, run.running);
    // The pause returns control to the event loop, which gives the progress dialog a chance to
    // appear before the export begins.
    co_await clock().sleep(std::chrono::milliseconds(kPdfStartDelayMs));
    const std::shared_ptr<note::ExportPDFUseCase> useCase = useCases_.pdf;
    // Staying empty means the export threw, which is different from a result that carries a
    // failure.
    std::optional<note::Result<QString>> written;
    try {
        QCoro::Task<note::Result<QString>> exporting =
            useCase->call(pdfParams(withEnding(*chosen, QStringLiteral(".pdf")), noteState_->notePath, std::move(pageList), run));
        written = co_await std::move(exporting);
    } catch (const std::exception& error) {
        logError("exportPDF", error);
    }
    // The flag is cleared before waiting for the dialog, after an exception as well. The other
    // order would wait on a dialog that still believes the export is running.
    run.running->setValue(false);
    const bool answered = co_await std::move(shown);
    if (!written) {
        toastFailure();
        co_return;
    }
    if (written->isFailure()) {
        const QString reason = written->failureRef().message();
        ALog(QStringLiteral("exportPDF failure:") + reason);
        // A cancelled export was the user's own choice; any other failure is shown.
        if (reason != QLatin1String("cancel")) toastFailure(reason);
        co_return;
    }
    // The path is offered only if the progress dialog ended with an answer; a dialog that went
    // away without one ends the flow quietly.
    if (self && answered) co_await _showExportPathDialog(window, written->valueRef());
}

// Follows the same steps as exportPDF, but the target is a folder, pngType is passed on as the
// scale, and the use case answers with a plain bool.
QCoro::Task<> WindowsExportController::exportPNG(QDialog* context, QList<int> pageList, int pngType) {
    QPointer<WindowsExportController> self(this);
    const QPointer<QDialog> dialog(context);
    const QPointer<QWidget> window(windowOf(context));
    QCoro::Task<std::optional<QString>> choosing = fileDialogs().folder(context, iw::tr(QStringLiteral("txt_choose_folder")));
    const std::optional<QString> folder = co_await std::move(choosing);
    if (!self || !folder) co_return;
    closeExportDialog(dialog);
    const Run run;
    QCoro::Task<bool> shown = showProgressDialog(window, iw::tr(QStringLiteral("txt_Exporting_to_PNG")), run.progress, run.running);
    const std::shared_ptr<note::ExportNotePNGUseCase> useCase = useCases_.png;
    std::optional<bool> written;
    try {
        QCoro::Task<bool> exporting = useCase->call(pngParams(noteState_->notePath, std::move(pageList), pngType, *folder, run));
        written = co_await std::move(exporting);
    } catch (const std::exception& error) {
        logError("exportPNG", error);
    }
    run.running->setValue(false);
    const bool answered = co_await std::move(shown);
    if (!written) {
        toastFailure();
        co_return;
    }
    if (self && *written && answered) co_await _showExportPathDialog(window, *folder, true);
}

// Follows the same steps as exportPDF without the starting pause, and hands a failure result to
// _onExportTxtFailure.
QCoro::Task<> WindowsExportController::exportTxt(QDialog* context, QList<int> pageList) {
    QPointer<WindowsExportController> self(this);
    const QPointer<QDialog> dialog(context);
    const QPointer<QWidget> window(windowOf(context));
    // The save dialog is window-modal: the note window stays locked while it is open.
    QCoro::Task<std::optional<QString>> choosing =
        fileDialogs().saveFile(context, iw::tr(QStringLiteral("txt_save")), QStringLiteral("txt"), noteState_->noteName());
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (!self || !chosen) co_return;
    closeExportDialog(dialog);
    const Run run;
    QCoro::Task<bool> shown = showProgressDialog(window, iw::tr(QStringLiteral("txt_Exporting_to_TXT")), run.progress, run.running);
    const std::shared_ptr<note::ExportTxtUseCase> useCase = useCases_.txt;
    std::optional<note::Result<QString>> written;
    try {
        QCoro::Task<note::Result<QString>> exporting =
            useCase->call(txtParams(*noteState_, std::move(pageList), withEnding(*chosen, QStringLiteral(".txt")), run));
        written = co_await std::move(exporting);
    } catch (const std::exception& error) {
        logError("exportTxt", error);
    }
    run.running->setValue(false);
    const bool answered = co_await std::move(shown);
    if (!written) {
        toastFailure();
        co_return;
    }
    // Checked before the result is examined, because both outcomes below call member functions.
    if (!self) co_return;
    if (written->isFailure()) {
        co_await _onExportTxtFailure(window, written->failureRef());
        co_return;
    }
    if (answered) co_await _showExportPathDialog(window, written->valueRef());
}

// Shows the progress dialog and waits until it ends. The result tells whether it gave an answer at
// all, be it true or false; no answer gives false.
QCoro::Task<bool> WindowsExportController::showProgressDialog(QWidget* window, QString title,
                                                              std::shared_ptr<note::ExportProgress> progress,
                                                              std::shared_ptr<ui::ObservableBool> running) {
    // The starting values are set before the dialog is built, so it opens at 0 on page 1.
    progress->set(0.0, note::exportingPage(1));
    running->setValue(true);
    QPointer<WindowsExportController> self(this);
    // The dialog can outlive the controller, so its cancel action goes through a guarded pointer.
    auto* dialog = new ExportProgressDialog(std::move(title), std::move(progress), std::move(running), [self] {
        if (self) self->cancelExport();
    });
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(window, dialog, ui::Dismissible::No);
    const std::optional<bool> answer = co_await std::move(showing);
    co_return answer.has_value();
}

// Does not track which export is running, so it cancels every use case, idle ones included.
void WindowsExportController::cancelExport() {
    useCases_.png->cancel();
    useCases_.pdf->cancel();
    useCases_.txt->cancel();
    useCases_.share->cancel();
}

QCoro::Task<> WindowsExportController::_showExportPathDialog(QWidget* window, QString path, bool isExportPNG) {
    if (!window) co_return;
    QCoro::Task<std::optional<bool>> asking = ui::showDialog(window, pathDialog(path), ui::Dismissible::Yes);
    const std::optional<bool> answer = co_await std::move(asking);
    // An optional without a value is unequal to false, so dismissing the dialog returns here, as
    // does the answer true. Only an explicit false, the relabelled cancel button, goes on to the
    // file manager.
    if (answer != false) co_return;
    // A PNG export names a folder, so the folder itself is shown; the other exports name a single
    // file.
    QCoro::Task<bool> revealing = isExportPNG ? file_opener::revealFolder(path) : file_opener::revealFile(path);
    if (!co_await std::move(revealing)) ALog(QStringLiteral("no file manager took ") + path, ALogMode::error);
}

QCoro::Task<> WindowsExportController::_onExportTxtFailure(QWidget* window, note::Failure failure) {
    ALog(QStringLiteral("exportTxt failure:") + failure.message());
    // Only a missing language pack gets a dialog, as the user can do something about it; other
    // failures are just logged.
    if (failure.message() != QLatin1String("myscript_lang_pack_missing")) co_return;
    QCoro::Task<> showing = MyScriptLangExportHelper::showLangPackMissingDialogForLang(MyScriptLangExportHelper::resolveExportLang(), window);
    co_await std::move(showing);
}

}  // namespace iw::plugin_note
