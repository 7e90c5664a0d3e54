/*
 * Drives a change of the sync folder as one coroutine that asks, checks and then hands over to the
 * migration dialog. A step that refuses ends the flow with false, some with a toast and some
 * silently. Two values come out of the checks and steer the rest: the target path and whether
 * files are to be moved. The second half makes the controller and its dialog, starts the run
 * beside the dialog and waits for the dialog, not the run, to end.
 */
#include "assistant/ui/page/settings/sync_directory/sync_directory_change_flow.h"

#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_dialog.h"
#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_logic.h"
#include "lib_base/dependency_registry.h"
#include "assistant/ui/page/registered.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_path_views.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_util.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace iw::assistant {
namespace {

// A call that gives nothing counts as no sync running, so the flow isn't blocked then.
bool fileSyncRunning() {
    const CallbackResult running = FileOpenServiceFactory::instance().callFunc(QStringLiteral("isFileSyncRunning"));
    return !running.isNone() && running.value().toBool();
}

// Pick (false) or the default path (true); none when closed without a choice.
QCoro::Task<std::optional<bool>> askHowToChoose(QString current, bool currentExists) {
    QWidget* body = nullptr;
    if (currentExists) {
        body = new SyncDirectoryPathDialogContent(t("assistant_sync_directory_pick_title"), current);
    } else {
        auto* text = new QLabel(t("assistant_sync_directory_current_missing_message"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        body = text;
    }
    // The cancel slot carries the pick choice here, so false means picking a folder and only an
    // empty result means no choice.
    ui::MessageDialog* dialog = ui::messageDialog(body, {.title = t("assistant_settings_label_sync_dir_setting"),
                                                         .cancelText = t("assistant_sync_directory_pick_new_directory"),
                                                         .confirmText = t("assistant_sync_directory_use_default_path")});
    // With the current folder missing the dialog can't be dismissed, so one of its two buttons has
    // to be used.
    const ui::Dismissible dismissible = currentExists ? ui::Dismissible::Yes : ui::Dismissible::No;
    QCoro::Task<std::optional<bool>> shown = ui::showDialog(syncDirectoryDialogParent(), dialog, dismissible);
    const std::optional<bool> choice = co_await std::move(shown);
    co_return choice;
}

// Closing the dialog without a button gives no value and counts as a refusal.
QCoro::Task<bool> confirmMove(QString target) {
    ui::MessageDialog* dialog =
        ui::messageDialog(new SyncDirectoryPathDialogContent(t("assistant_sync_directory_migrate_confirm_message"), target),
                          {.title = t("assistant_sync_directory_switch_title"),
                           .cancelText = t("assistant_buttons_cancel"),
                           .confirmText = t("assistant_buttons_confirm")});
    QCoro::Task<std::optional<bool>> shown = ui::showDialog(syncDirectoryDialogParent(), dialog, ui::Dismissible::Yes);
    const std::optional<bool> confirmed = co_await std::move(shown);
    co_return confirmed.value_or(false);
}

}  // namespace

QWidget* syncDirectoryDialogParent() { return QApplication::activeWindow(); }

QCoro::Task<bool> runChangeSyncDirectoryFlow(note::FolderPicker picker, std::function<void()> onPathChanged) {
    if (fileSyncRunning()) {
        ui::toast_util::showToast(t("assistant_sync_directory_change_blocked_while_syncing"));
        co_return false;
    }
    const std::shared_ptr<SyncDirectoryService> service = registered<SyncDirectoryService>();
    const QString current = util::resolveSyncPath();
    const bool currentExists = QFileInfo(current).isDir();
    QCoro::Task<std::optional<bool>> asking = askHowToChoose(current, currentExists);
    const std::optional<bool> useDefault = co_await std::move(asking);
    if (!useDefault) co_return false;
    QString target;
    if (*useDefault) {
        target = util::getDefaultSyncPath();
    } else {
        QCoro::Task<std::optional<QString>> picking = picker();
        const std::optional<QString> picked = co_await std::move(picking);
        if (!picked) co_return false;
        QCoro::Task<SyncDirectoryValidationResult> validating = service->validateSelection(*picked);
        const SyncDirectoryValidationResult result = co_await std::move(validating);
        if (!result.isValid) {
            ui::toast_util::showToast(result.message && !result.message->isEmpty() ? *result.message
                                                                                   : t("assistant_sync_directory_error_unavailable"));
            co_return false;
        }
        // The validator may hand back its own form of the path; without one the picked text is
        // used.
        target = result.path.value_or(*picked);
    }
    // Choosing the folder already in use changes nothing, so it ends without a toast. The same
    // path is let through here when its folder is missing.
    if (platformPathRules().same(target, current) && QFileInfo(target).isDir()) co_return false;
    if (SyncDirectoryValidator::arePathsMutuallyNested(target, current)) {
        ui::toast_util::showToast(t("assistant_sync_directory_error_nested_path"));
        co_return false;
    }
    // A target that doesn't exist yet skips the emptiness check; the migration run makes it later.
    if (QFileInfo(target).exists()) {
        QCoro::Task<bool> checking = service->isTargetDirectoryEmpty(target);
        if (!co_await std::move(checking)) {
            ui::toast_util::showToast(t("assistant_sync_directory_error_not_empty"));
            co_return false;
        }
    }
    // The answer picks the mode: true asks for confirmation and moves the files, false goes
    // straight to a switch to the empty target.
    QCoro::Task<bool> probing = service->canMigrateFrom(current);
    const bool migrateFiles = co_await std::move(probing);
    if (migrateFiles) {
        QCoro::Task<bool> confirming = confirmMove(target);
        if (!co_await std::move(confirming)) co_return false;
    }
    QCoro::Task<> migrating = navigateToSyncDirectoryMigration(migrateFiles, target);
    co_await std::move(migrating);
    // Runs after a failed or cancelled run too, because the flow sees only that the dialog closed;
    // a caller has to read the path again rather than assume the target.
    if (onPathChanged) onPathChanged();
    co_return true;
}

QCoro::Task<> navigateToSyncDirectoryMigration(bool migrateFiles, QString targetPath) {
    auto& registry = DependencyRegistry::instance();
    const std::shared_ptr<SyncDirectoryMigrationLogic> logic =
        registry.put(std::make_shared<SyncDirectoryMigrationLogic>(std::move(targetPath), migrateFiles));
    auto* dialog = new SyncDirectoryMigrationDialog(logic);
    QPointer<SyncDirectoryMigrationDialog> shown(dialog);
    // The dialog is the connection's context, so the connection goes with it, and the QPointer is
    // null once the dialog is deleted.
    QObject::connect(logic.get(), &SyncDirectoryMigrationLogic::closeRequested, dialog, [shown] {
        if (shown) ui::closeDialog(shown, true);
    });
    // Shown before the run starts: a QCoro task runs at once up to its first suspension, so
    // closeRequested can't come before showDialog was called.
    QCoro::Task<std::optional<bool>> closed = ui::showDialog(syncDirectoryDialogParent(), dialog, ui::Dismissible::No);
    startDetached(logic->onReady());
    co_await std::move(closed);
    // Another call may have registered its own controller meanwhile, so only this one is removed.
    // The local shared pointer keeps it alive until the coroutine ends.
    if (registry.isRegistered<SyncDirectoryMigrationLogic>() && registry.find<SyncDirectoryMigrationLogic>() == logic) registry.remove<SyncDirectoryMigrationLogic>({}, RemoveMode::force);
}

}  // namespace iw::assistant
