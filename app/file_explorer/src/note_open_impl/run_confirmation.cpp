/*
 * Shows a dialog over the active window with the file's name above a translated question, and
 * answers true only when the dialog itself returned true.
 */
#include "note_open_impl/run_confirmation.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace iw::file_explorer {

QCoro::Task<bool> confirmRunDialog(QString path) {
    auto* text = new QLabel(QFileInfo(path).fileName() + QStringLiteral("\n\n") +
                            iw::tr(QStringLiteral("file_explorer_confirm_continue")));
    text->setWordWrap(true);
    ui::MessageDialogOptions options;
    options.title = iw::tr(QStringLiteral("assistant_alert_title_hint"));
    options.cancelText = iw::tr(QStringLiteral("assistant_buttons_cancel"));
    options.confirmText = iw::tr(QStringLiteral("assistant_buttons_confirm"));
    QCoro::Task<std::optional<bool>> shown =
        ui::showDialog(QApplication::activeWindow(), ui::messageDialog(text, options), ui::Dismissible::Yes);
    // A result with no answer in it counts as a refusal, so the caller gets true only after an
    // explicit confirmation.
    co_return (co_await std::move(shown)).value_or(false);
}

}  // namespace iw::file_explorer
