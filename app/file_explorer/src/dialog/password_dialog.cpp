/*
 * Asks for a document password in a modal dialog and returns it once it has been verified. The
 * confirm button and the Return key both lead to _submitPassword, which closes the dialog only on
 * success; show() then resumes and hands over accepted_.
 */
#include "file_explorer/dialog/password_dialog.h"

#include "document/doc/pdf/dialog/password_field.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/toast_util.h"

namespace iw::file_explorer {

QCoro::Task<std::optional<QString>> PasswordDialog::show(QWidget* parent) {
    field_ = document::passwordField();
    QObject::connect(field_, &QLineEdit::textChanged, &hasText_,
                     [this](const QString& text) { hasText_.setValue(!text.isEmpty()); });
    QObject::connect(field_, &QLineEdit::returnPressed, &hasText_, [this] {
        if (field_) _submitPassword(field_->text());
    });
    dialog_ = ui::messageDialog2(
        field_, &hasText_,
        [this] {
            if (dialog_) ui::closeDialog(dialog_, std::nullopt);
        },
        [this] {
            if (field_) _submitPassword(field_->text());
        },
        iw::tr(QStringLiteral("document_enter_password")));
    field_->setFocus();
    // Clears the password of an earlier call, so it cannot be returned for this one.
    accepted_.reset();
    const std::optional<bool> closed = co_await ui::showDialog(parent, dialog_, ui::Dismissible::Yes);
    // Cancelling closes with no value, which yields no password.
    co_return closed.value_or(false) ? accepted_ : std::nullopt;
}

void PasswordDialog::_submitPassword(const QString& text) {
    if (!p_.authenticatePassword(text)) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("document_password_error")));
        return;
    }
    // Must be set before closing, because show() reads it once the dialog has closed.
    accepted_ = text;
    if (dialog_) ui::closeDialog(dialog_, true);
}

}  // namespace iw::file_explorer
