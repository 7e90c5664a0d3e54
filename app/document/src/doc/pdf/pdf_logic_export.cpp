// The reader's export: the check for exportable marks, the export with its progress state and
// the progress dialog.

#include "document/doc/pdf/pdf_logic.h"

#include "document/doc/utils/export_paths.h"
#include "document/doc/utils/export_utils.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QFileInfo>

namespace iw::document {
namespace {

using plugin_note::ExportDialogType;

// One path for the whole process, created on first use and shared by all readers.
QString& lastPath() {
    static QString path;
    return path;
}

}  // namespace

const QString& PDFLogic::lastExportPath() { return lastPath(); }

// A mark file alone is not enough: at least one of its listed pages must have content. The search
// ends at the first such page.
bool PDFLogic::canExportMark() const {
    if (!hasMark_) return false;
    for (int page : noteData_.fetchPagesOfMark(markPath_))
        if (!noteData_.checkMarkPageEmpty(markPath_, page)) return true;
    return false;
}

// The dialog cannot be dismissed by the user's usual means. It follows the export through
// exportState_, which applyExportProgress() and exportPdf() update.
void PDFLogic::showProgressDialog(QWidget* context) {
    auto* dialog = new ExportProcessDialog(exportState_);
    // The widgets are passed as parameters, not captured: parameters are copied into the
    // coroutine's frame, while the lambda object itself is gone after this statement.
    startDetached([](QWidget* over, QDialog* shown) -> QCoro::Task<> {
        QCoro::Task<std::optional<bool>> showing = ui::showDialog(over, shown, ui::Dismissible::No);
        co_await std::move(showing);
    }(context ? context->window() : nullptr, dialog));
}

void PDFLogic::applyExportProgress(int percent, const QString& path, ExportDialogType kind, int pageNum,
                                   const ExportFinished& onFinished) {
    ExportProcessState& state = *exportState_;
    // Percent becomes a fraction, so 45 is stored as 0.45.
    state.progress.setValue(percent / 100.0);
    switch (kind) {
    case ExportDialogType::init:
        state.message.setValue(iw::tr(QStringLiteral("document_export_exporting_receiving_data")));
        break;
    case ExportDialogType::mark:
        state.message.setValue(iw::trArgs(QStringLiteral("document_export_exporting_page_n"), {QString::number(pageNum)}));
        break;
    case ExportDialogType::success: {
        lastPath() = path;
        state.exportedPath = path;
        const utils::ReportedExport reported = utils::reportedExportPath(path, util::getUserPath(), util::getLocalPath());
        state.title.setValue(iw::tr(QStringLiteral("document_export_exporting_title_end")));
        state.message.setValue(iw::tr(QStringLiteral("document_export_exporting_to")) + u' ' + reported.path);
        // Set after the title and message, so whoever reacts to it already finds the final texts.
        state.finished.setValue(true);
        // The callback hears only of exports that land in the sync folder, and gets the reported
        // path, not the raw one.
        if (reported.insideSyncFolder && onFinished) onFinished(reported.path);
        break;
    }
    case ExportDialogType::progress:
        state.message.setValue(iw::tr(QStringLiteral("document_export_exporting_saving")));
        break;
    }
}

QCoro::Task<> PDFLogic::exportPdf(plugin_note::ExportHandwritingColor color, QList<int> pages, QString folder,
                                  plugin_note::ExportHandwritingPages pageChoice, std::optional<QString> password,
                                  ExportFinished onFinished, QWidget* context) {
    const TimePoint started = clock().now();
    // An own reference keeps the state alive if the reader is destroyed during the export. The
    // code after the wait uses only this and never a member.
    const std::shared_ptr<ExportProcessState> state = exportState_;
    // The same state object serves every export, so the previous run's values, a set cancelled
    // flag among them, must be reset before the dialog opens.
    state->progress.setValue(0);
    state->title.setValue(iw::tr(QStringLiteral("document_export_exporting_title_start")));
    state->message.setValue(QString());
    state->exportedPath.clear();
    state->finished.setValue(false);
    state->cancelled.setValue(false);
    showProgressDialog(context);
    const QString target = utils::getExportPath(path_, folder);
    // After a failed or cancelled export the path stays empty and does not point to an earlier
    // file. Only the success report fills it.
    lastPath().clear();
    QPointer<PDFLogic> self(this);
    // The export receives a plain pointer to the cancelled flag, which stays valid because the
    // local state outlives the wait.
    QCoro::Task<bool> exporting = ExportUtils::instance().exportByPath(
        path_, target, color, &state->cancelled, std::move(pages), std::move(password), pageChoice,
        [self, onFinished = std::move(onFinished)](int percent, QString written, ExportDialogType kind, int pageNum) {
            // Reports that arrive after the reader is gone are dropped.
            if (self) self->applyExportProgress(percent, written, kind, pageNum, onFinished);
        });
    const bool written = co_await std::move(exporting);
    // A failed export ends the dialog as finished with the failure, the bar gone; a cancelled
    // one has closed its dialog already.
    if (!written && !state->cancelled.value()) {
        state->title.setValue(iw::tr(QStringLiteral("document_export_exporting_title_end")));
        state->message.setValue(iw::trArgs(QStringLiteral("file_explorer_export_hint_fail"), {QString()}));
        state->finished.setValue(true);
    }
    ALog(QStringLiteral("_MupdfDocAppState export() cost time milliseconds: ") +
         QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(clock().now() - started).count()));
}

}  // namespace iw::document
