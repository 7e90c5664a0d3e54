/*
 * Lets the user watch an import in a modal dialog and hands back the knowledge base it made. The
 * dialog and the import share one ImportLogic held in the DependencyRegistry: its observables
 * drive the title and the percentage, and its completion closes the dialog. That close resumes the
 * code after showDialog, which drops the registration and reads the result.
 */
#include "knowledge_base/module/import/import_dialog.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/import/import_logic.h"

#include "core/copy_of.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/loading_spinner.h"
#include "lib_base/ui/message_dialog.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// The shared_ptr is taken by value, so the coroutine frame keeps the logic alive until the import
// ends, even when the dialog and the registry have let go of it.
QCoro::Task<> runImport(std::shared_ptr<ImportLogic> logic, QString path, QString name) {
    QCoro::Task<> importing = logic->setPreSelectedFileAndStartImport(std::move(path), std::move(name));
    co_await std::move(importing);
}

// The progress ring, a 10 px gap and the percentage without decimals.
QWidget* progressBody(QLabel* percentage) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ui::LoadingSpinner, 0, Qt::AlignHCenter);
    percentage->setObjectName(QStringLiteral("importPercentage"));
    percentage->setAlignment(Qt::AlignHCenter);
    column->addWidget(percentage);
    return body;
}

}  // namespace

QCoro::Task<std::optional<db::KnowledgeBaseData>> ImportDialog::show(QWidget* parent, QString filePath, QString fileName) {
    auto& registry = DependencyRegistry::instance();
    const std::shared_ptr<ImportLogic> logic = registry.isRegistered<ImportLogic>()
                                                   ? registry.find<ImportLogic>()
                                                   : registry.put(std::make_shared<ImportLogic>(ImportLogic::storeRoutine(DatabaseRepo::instance())));
    auto* percentage = new QLabel;
    // The one button closes the dialog, which cancels a running import.
    ui::MessageDialog* dialog = ui::messageDialog(progressBody(percentage), {.confirmText = iw::tr(QStringLiteral("txt_cancel")), .showCancel = false});
    dialog->setObjectName(QStringLiteral("importDialog"));
    logic->attach(dialog);
    const QString defaultTitle = dialog->titleLabel()->text();
    // Held weakly because the connections below store this lambda; a strong pointer there would
    // prolong the logic's life for as long as the connections last.
    const auto follow = [dialog, percentage, defaultTitle, logic = std::weak_ptr(logic)] {
        const std::shared_ptr<ImportLogic> shown = logic.lock();
        if (!shown) return;
        dialog->titleLabel()->setText(shown->isImporting.value() ? KnowledegStrings::importing() : defaultTitle);
        percentage->setText(QString::number(shown->progressPercentage(), 'f', 0) + u'%');
    };
    QObject::connect(logic->isImporting.notifier(), &ui::ObservableNotifier::changed, dialog, follow);
    QObject::connect(logic->progress.notifier(), &ui::ObservableNotifier::changed, dialog, follow);
    // The notifiers report later changes, so the first title and percentage are set by hand.
    follow();
    if (!filePath.isEmpty()) {
        // The zero timer lets showDialog below run first, so an import that ends at once finds a
        // dialog to close. With the dialog as context, the call is dropped if the dialog is
        // destroyed before the timer fires.
        QTimer::singleShot(0, dialog, [logic, filePath, fileName] { startDetached(runImport(logic, filePath, fileName)); });
    }
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(parent, dialog, ui::Dismissible::No);
    co_await std::move(showing);
    // Removed only while it is still the registered one; that cancels a running import.
    auto& after = DependencyRegistry::instance();
    if (after.isRegistered<ImportLogic>() && after.find<ImportLogic>() == logic) after.remove<ImportLogic>();
    // The local shared_ptr still holds the logic after its removal, so the result can be read
    // here.
    co_return copyOf(logic->result());
}

}  // namespace iw::knowledge_base
