/*
 * Supplies the reader with its dialogs and registers how a PDFLogic is built. PDFLogic reaches the
 * password prompt, catalog, excerpt marks and export through the seams made here. The export seam
 * starts a detached coroutine that gathers the user's choices and then calls back into exportPdf()
 * on the same reader.
 */
#include "document/doc/pdf/pdf_binding.h"

#include "document/doc/pdf/dialog/catalog_dialog.h"
#include "document/doc/pdf/dialog/export_dialog.h"
#include "document/doc/pdf/dialog/password_dialog.h"
#include "document/doc/pdf/digest_marks.h"
#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/translation.h"
#include "plugin_note/activity/export/file_dialogs.h"

namespace iw::document {
namespace {

// The export dialog, then the folder picker, then the export with its progress dialog.
QCoro::Task<> runExport(QPointer<PDFLogic> logic, ExportFinished onFinished, QPointer<QWidget> context) {
    struct Choice {
        plugin_note::ExportHandwritingColor color;
        plugin_note::ExportHandwritingPages pages;
        QList<int> list;
    };
    // Stays empty if the dialog ends without calling back, and the export then stops without a
    // word.
    std::optional<Choice> choice;
    // The callback writes into a local of this coroutine, so the dialog has to be awaited before
    // the frame goes away. The handwriting type it reports is not used.
    const ExportDialog dialog([&choice](plugin_note::ExportHandwritingType, plugin_note::ExportHandwritingColor color,
                                        plugin_note::ExportHandwritingPages pages,
                                        QList<int> list) { choice = Choice{color, pages, std::move(list)}; },
                              logic->pageCount(), logic->canExportMark());
    QCoro::Task<> showing = dialog.show(context);
    co_await std::move(showing);
    // The reader can be destroyed while a dialog is open. The QPointer is therefore tested again
    // after each of the two dialogs.
    if (!choice || !logic) co_return;
    QCoro::Task<std::optional<QString>> picking =
        plugin_note::fileDialogs().folder(context, iw::tr(QStringLiteral("file_explorer_choose_folder")));
    const std::optional<QString> folder = co_await std::move(picking);
    if (!folder || folder->isEmpty() || !logic) co_return;
    std::optional<QString> password;
    // Documents that need no password pass nullopt on, not an empty string.
    if (logic->provider().needsPassword()) password = logic->documentPassword();
    QCoro::Task<> exporting =
        logic->exportPdf(choice->color, choice->list, *folder, choice->pages, password, std::move(onFinished), context);
    co_await std::move(exporting);
}

class ExportDialogLauncher final : public ExportLauncher {
public:
    void showExport(PDFLogic& logic, ExportFinished onFinished, QWidget* context) override {
        // The reference and the raw widget pointer become QPointer parameters held in the
        // coroutine's frame, which outlives this call.
        startDetached(runExport(&logic, std::move(onFinished), context));
    }
};

}  // namespace

ReaderSeams readerSeams() {
    return ReaderSeams{.passwordPrompt = std::make_shared<PasswordDialogPrompt>(),
                       .catalogDialog = std::make_shared<pdf::CatalogDialog>(),
                       .excerptMarks = std::make_shared<DigestMarks>(),
                       .exportLauncher = std::make_shared<ExportDialogLauncher>()};
}

void PDFBinding::dependencies() const {
    DependencyRegistry::instance().lazyPut<PDFLogic>([] { return std::make_shared<PDFLogic>(readerSeams()); });
}

}  // namespace iw::document
