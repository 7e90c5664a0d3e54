/*
 * Shows a delete question with a confirm button in the theme's error colour, and completes with
 * true only when the user confirms.
 */
#include "knowledge_base/components/confirm_delete.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>

namespace iw::knowledge_base {

QCoro::Task<bool> confirmDelete(QWidget* parent, QString text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    ui::MessageDialog* dialog = ui::messageDialog(label, {.confirmText = iw::tr(QStringLiteral("assistant_buttons_delete")),
                                                          .confirmButtonStyle = ui::DialogButtonStyle{.background = ui::uiTheme().error}});
    dialog->setObjectName(QStringLiteral("knowledgeDeleteDialog"));
    const std::optional<bool> result = co_await ui::showDialog(parent, dialog, ui::Dismissible::Yes);
    // The result is optional: both false and no value compare unequal to true, so closing the
    // dialog without a choice deletes nothing.
    co_return result == true;
}

}  // namespace iw::knowledge_base
