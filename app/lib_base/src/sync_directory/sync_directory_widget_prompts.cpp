#include "lib_base/sync_directory/sync_directory_widget_prompts.h"

#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/sync_directory_path_views.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_util.h"
#include "link_button.h"

#include <QApplication>
#include <QPointer>

namespace iw {
namespace {

using Action = std::function<QCoro::Task<bool>()>;

QWidget* applicationWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow() && !(widget->windowFlags() & Qt::ToolTip)) return widget;
    return nullptr;
}

// The one open dialog's state: the caller's actions, kept while any of them runs, and the
// error of the action that failed.
struct FirstRunDialog {
    SyncDirectoryPrompts::FirstRunChoices choices;
    QPointer<ui::MessageDialog> dialog;
    QPointer<QWidget> change;
    std::exception_ptr error;

    // While an action runs both controls are disabled, so a second press can neither store a
    // second folder nor open a second picker.
    void enableActions(bool enabled) const {
        for (QWidget* control : {dialog ? dialog->confirmButton() : nullptr, change.data()})
            if (control) control->setEnabled(enabled);
    }
};

QCoro::Task<> runAction(std::shared_ptr<FirstRunDialog> run, Action action) {
    bool closes = false;
    try {
        QCoro::Task<bool> running = action();
        closes = co_await std::move(running);
    } catch (...) {
        run->error = std::current_exception();
    }
    if (!run->dialog) co_return;
    if (run->error) ui::closeDialog(run->dialog, std::nullopt);
    else if (closes) ui::closeDialog(run->dialog, true);
    else run->enableActions(true);
}

}  // namespace

SyncDirectoryWidgetPrompts::SyncDirectoryWidgetPrompts(WindowFinder window)
    : window_(window ? std::move(window) : WindowFinder(&applicationWindow)) {}

QCoro::Task<bool> SyncDirectoryWidgetPrompts::confirmFirstSyncDirectory(QString folder, FirstRunChoices choices) {
    auto run = std::make_shared<FirstRunDialog>();
    run->choices = std::move(choices);
    auto press = [run](Action FirstRunChoices::*which) {
        return [run, which] {
            run->enableActions(false);
            startDetached(runAction(run, run->choices.*which));
        };
    };
    auto* change = new detail::LinkButton(tr(QStringLiteral("assistant_sync_directory_change_button")));
    auto* content = new SyncDirectoryPathDialogContent(tr(QStringLiteral("assistant_sync_directory_first_confirm_message")),
                                                       folder, change);
    ui::MessageDialogOptions options;
    options.title = tr(QStringLiteral("assistant_sync_directory_title"));
    options.confirmText = tr(QStringLiteral("assistant_sync_directory_start_sync"));
    options.showCancel = false;
    options.overrideButton = true;  // the dialog closes only when the action says so
    options.onConfirm = press(&FirstRunChoices::startSync);
    ui::MessageDialog* dialog = ui::messageDialog(content, std::move(options));
    QObject::connect(change, &QAbstractButton::clicked, dialog, press(&FirstRunChoices::change));
    run->dialog = dialog;
    run->change = change;

    QCoro::Task<std::optional<bool>> shown = ui::showDialog(window_(), dialog, ui::Dismissible::No);
    const std::optional<bool> result = co_await std::move(shown);
    if (run->error) std::rethrow_exception(run->error);
    co_return result == std::optional<bool>(true);
}

void SyncDirectoryWidgetPrompts::showToast(const QString& text) { ui::toast_util::showToast(text); }

}  // namespace iw
