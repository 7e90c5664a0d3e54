/*
 * Runs one import through an injected routine and reports its state through observables.
 * startImport gives the routine callbacks for conflicts, cancellation and progress; success and
 * failure both end in _setCompleted, which stores the result and closes the attached dialog. A
 * cancelled run skips that step. The callbacks and the code after the await may run once the
 * controller is gone, so they go through a QPointer.
 */
#include "knowledge_base/module/import/import_logic.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"
#include "knowledge_base/core/utils/simple_error_help.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_util.h"

#include <QLabel>

namespace iw::knowledge_base {
namespace {

// The replace question of a controller that may have gone meanwhile (then: no).
QCoro::Task<bool> askReplace(QPointer<ImportLogic> logic) {
    if (!logic) co_return false;
    QCoro::Task<bool> asking = logic->_showConflictDialog();
    co_return co_await std::move(asking);
}

}  // namespace

ImportLogic::ImportLogic(Routine routine) : routine_(std::move(routine)) {}

ImportLogic::Routine ImportLogic::storeRoutine(DatabaseRepo& repo) {
    // The routine keeps a reference to the repository, which must therefore outlive every copy of
    // the routine.
    return [&repo](QString filePath, std::function<QCoro::Task<bool>(QStringList)> onConflict, std::function<bool()> isCancelled,
                   std::function<void(double)> onProgress) {
        return KnowledgeImportExportUtils::importKnowledgeFromFileV3(repo, std::move(filePath), std::move(onConflict), std::move(isCancelled),
                                                                     std::move(onProgress));
    };
}

QCoro::Task<> ImportLogic::setPreSelectedFileAndStartImport(QString path, QString name) {
    try {
        filePath.setValue(std::move(path));
        fileName.setValue(std::move(name));
        QCoro::Task<> importing = startImport();
        co_await std::move(importing);
    } catch (...) {
        fail(std::current_exception());
    }
}

QCoro::Task<> ImportLogic::startImport() {
    // An empty path ends the call before any state changes, so no dialog is closed and no error is
    // shown.
    if (filePath.value().isEmpty()) co_return;
    QPointer<ImportLogic> self(this);
    // State left by an earlier run is reset before the routine starts, since the routine may ask
    // isCancelled or report progress at once.
    isImporting.setValue(true);
    progress.setValue(0.0);
    isCancelled = false;
    try {
        // A controller that is gone counts as cancelled, so the routine is told to stop; progress
        // that arrives after a cancel is dropped.
        QCoro::Task<std::optional<db::KnowledgeBaseData>> importing = routine_(
            filePath.value(), [self](QStringList) { return askReplace(self); }, [self] { return !self || self->isCancelled; },
            [self](double fraction) {
                if (self && !self->isCancelled) self->progress.setValue(fraction);
            });
        const std::optional<db::KnowledgeBaseData> base = co_await std::move(importing);
        // The controller can be destroyed during the await, so no member may be touched before
        // this check.
        if (!self) co_return;
        isImporting.setValue(false);
        if (!isCancelled) _setCompleted(true, QString(), base);
    } catch (...) {
        if (self) fail(std::current_exception());
    }
}

// Ends the busy state even after a cancel, but shows the message only when the run was not
// cancelled. The reason goes on a second line when errorHelp has one.
void ImportLogic::fail(std::exception_ptr error) {
    isImporting.setValue(false);
    QString message = iw::tr(QStringLiteral("digest_import_failed_hint"));
    const QString reason = errorHelp(error);
    if (!reason.isEmpty()) message += u'\n' + reason;
    if (!isCancelled) _setCompleted(false, message);
}

QCoro::Task<bool> ImportLogic::_showConflictDialog() {
    auto* text = new QLabel(KnowledegStrings::tipsReplace());
    text->setWordWrap(true);
    // The buttons only call back; each closes the question with its answer.
    auto question = std::make_shared<QPointer<ui::MessageDialog>>();
    *question = ui::messageDialog(text, {.confirmText = KnowledegStrings::btnReplace(),
                                         .onCancel = [question] { ui::closeDialog(*question, false); },
                                         .onConfirm = [question] { ui::closeDialog(*question, true); },
                                         .overrideButton = true});
    (*question)->setObjectName(QStringLiteral("importReplaceQuestion"));
    QCoro::Task<std::optional<bool>> asking = ui::showDialog(dialog_, *question, ui::Dismissible::No);
    const std::optional<bool> answer = co_await std::move(asking);
    // An empty answer, from a question closed without a button, compares unequal to true and so
    // counts as no.
    co_return answer == true;
}

// The result is stored before the dialog closes, because closing resumes the waiting
// ImportDialog::show, which reads it. A failure passes no base and so clears the result of an
// earlier run.
void ImportLogic::_setCompleted(bool success, const QString& message, std::optional<db::KnowledgeBaseData> base) {
    result_ = std::move(base);
    if (dialog_) ui::closeDialog(dialog_, std::nullopt);
    if (!success) ui::toast_util::showError(message);
}

}  // namespace iw::knowledge_base
