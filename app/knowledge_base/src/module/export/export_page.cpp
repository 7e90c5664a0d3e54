/*
 * Takes an export from the settings dialog to the closing message. The dialog shows values read
 * from a shared ExportLogic and is refreshed whenever the format, the running flag or the result
 * changes. The logic's exported and failed signals fill an Outcome and close the dialog. After
 * that the logic leaves the registry, and a second dialog tells of success or failure.
 */
#include "knowledge_base/module/export/export_page.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/export/export_logic.h"
#include "knowledge_base/module/export/pc_export_dialog.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"

#include "lib_base/guarded_context.h"
#include "lib_base/reveal_exported.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QLabel>
#include <QPointer>

namespace iw::knowledge_base {
namespace {

// What the export told before its dialog closed: the written file or the failure's reason.
struct Outcome {
    // Both fields stay empty when the dialog closes before an export has ended, and then no
    // message follows.
    std::optional<QString> path;
    std::optional<QString> failure;
};

// Takes the logic by value, so the coroutine frame keeps it alive until the export returns, even
// after it has left the registry.
QCoro::Task<> runExport(std::shared_ptr<ExportLogic> logic, std::vector<std::int64_t> ids, std::optional<QString> title) {
    QCoro::Task<> exporting = logic->exportKnowledge(std::move(ids), std::move(title));
    co_await std::move(exporting);
}

// Builds a full snapshot of the logic's state; each change makes a new one instead of altering
// single parts of the dialog.
ExportDialogValues valuesOf(const std::shared_ptr<ExportLogic>& logic, const std::vector<std::int64_t>& ids,
                            const std::optional<QString>& title) {
    const bool exporting = logic->isExporting.value();
    return ExportDialogValues{
        .title = iw::tr(exporting ? QStringLiteral("document_export_exporting_title_start") : QStringLiteral("txt_Export_settings")),
        .exporting = exporting,
        .result = logic->exportResult.value(),
        .progressText = std::nullopt,
        .format = logic->format.value(),
        .onConfirm = [weak = std::weak_ptr(logic), ids, title] {
            // The dialog's callbacks hold the logic weakly, so an open dialog does not keep a
            // removed logic alive; a press after that does nothing.
            if (const std::shared_ptr<ExportLogic> running = weak.lock()) startDetached(runExport(running, ids, title));
        },
        .onFormat = [weak = std::weak_ptr(logic)](QString format) {
            if (const std::shared_ptr<ExportLogic> choosing = weak.lock()) choosing->format.setValue(std::move(format));
        },
    };
}

QLabel* messageText(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("exportMessageText"));
    label->setWordWrap(true);
    return label;
}

// The written file, with the offer to show it in the file manager.
QCoro::Task<> showExported(QWidget* parent, QString path) {
    // The cancel button serves as the offer here: it carries the label for opening the file's
    // location, and its callback reveals the file. The confirm button gets no callback.
    ui::MessageDialog* dialog = ui::messageDialog(messageText(KnowledegStrings::exportSuccess() + path),
                                                  {.title = iw::tr(QStringLiteral("document_export_exporting_title_end")),
                                                   .cancelText = iw::tr(QStringLiteral("file_explorer_open_file_path")),
                                                   .onCancel = [path] { startDetached(revealExportedFile(path)); }});
    dialog->setObjectName(QStringLiteral("exportDoneDialog"));
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(parent, dialog, ui::Dismissible::Yes);
    co_await std::move(showing);
}

QCoro::Task<> showFailed(QWidget* parent, QString reason) {
    // There is nothing to choose after a failure, so only one button is shown.
    ui::MessageDialog* dialog = ui::messageDialog(messageText(reason), {.title = KnowledegStrings::exportFailed(), .showCancel = false});
    dialog->setObjectName(QStringLiteral("exportFailedDialog"));
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(parent, dialog, ui::Dismissible::Yes);
    co_await std::move(showing);
}

}  // namespace

QCoro::Task<> ExportPage::show(QWidget* parent, std::vector<std::int64_t> ids, std::optional<QString> title) {
    auto& registry = DependencyRegistry::instance();
    // A logic that is already registered is shared together with its format and any running
    // export, so the dialog may open in the exporting state.
    const std::shared_ptr<ExportLogic> logic =
        registry.isRegistered<ExportLogic>() ? registry.find<ExportLogic>()
                                             : registry.put(std::make_shared<ExportLogic>(DatabaseRepo::instance(), KnowledgeCacheManager::instance()));
    // Turns null if the parent is destroyed while the dialog is open; the raw pointer would dangle
    // after the await.
    const QPointer<QWidget> over(parent);
    logic->setPickerParent(parent ? parent->window() : nullptr);
    auto* dialog = new PCExportDialog(valuesOf(logic, ids, title), parent);
    const auto refresh = [dialog, weak = std::weak_ptr(logic), ids, title] {
        if (const std::shared_ptr<ExportLogic> shown = weak.lock()) dialog->setValues(valuesOf(shown, ids, title));
    };
    // The dialog is the context of these connections, so they end with it and refresh never runs
    // on a deleted dialog.
    for (ui::ObservableNotifier* notifier : {logic->format.notifier(), logic->isExporting.notifier(), logic->exportResult.notifier()})
        QObject::connect(notifier, &ui::ObservableNotifier::changed, dialog, refresh);
    const auto outcome = std::make_shared<Outcome>();
    QObject::connect(logic.get(), &ExportLogic::exported, dialog, [dialog, outcome](const QString& path) {
        // Written before the dialog closes, because closing lets show resume and read the outcome.
        outcome->path = path;
        ui::closeDialog(dialog, std::nullopt);
    });
    QObject::connect(logic.get(), &ExportLogic::failed, dialog, [dialog, outcome](const QString& reason) {
        outcome->failure = reason;
        ui::closeDialog(dialog, std::nullopt);
    });
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(parent, dialog, ui::Dismissible::No);
    co_await std::move(showing);
    // Removed only while it is still the registered one; that cancels a running export.
    auto& after = DependencyRegistry::instance();
    if (after.isRegistered<ExportLogic>() && after.find<ExportLogic>() == logic) after.remove<ExportLogic>();
    // A parent that was null from the start, or has been destroyed since, ends the call without a
    // message; a written file stays where it is.
    if (!over) co_return;
    if (outcome->path) {
        QCoro::Task<> telling = showExported(over, *outcome->path);
        co_await std::move(telling);
    } else if (outcome->failure) {
        QCoro::Task<> telling = showFailed(over, *outcome->failure);
        co_await std::move(telling);
    }
}

}  // namespace iw::knowledge_base
