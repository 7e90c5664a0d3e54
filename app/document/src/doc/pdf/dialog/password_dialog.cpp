/*
 * Asks for a document's password and tests each attempt before the dialog may close successfully.
 * The prompt picks the logic object that will keep the password, then waits for the dialog; a
 * submit checks the text against the provider, and only an accepted password is stored and closes
 * with true. Cancelling closes without a value, which the caller receives as false. The text field
 * and its has-text flag live in a controller that is registered while the dialog is open.
 */
#include "document/doc/pdf/dialog/password_dialog.h"

#include "document/doc/pdf/dialog/password_field.h"
#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_util.h"

namespace iw::document {

PasswordDialog::PasswordDialog(PDFProvider& p, std::shared_ptr<PDFLogic> logic)
    : p_(p), logic_(std::move(logic)) {}

QCoro::Task<std::optional<bool>> PasswordDialog::show(QWidget* parent) {
    auto& registry = DependencyRegistry::instance();
    registry.remove<PasswordDialogController>();
    controller_ = registry.put(std::make_shared<PasswordDialogController>());
    QLineEdit* field = passwordField();
    controller_->textField = field;
    PasswordDialogController* state = controller_.get();
    // The flag is the connection's context object, so the lambda's raw pointer is not used after
    // the controller is destroyed.
    QObject::connect(field, &QLineEdit::textChanged, &state->hasText,
                     [state](const QString& text) { state->hasText.setValue(!text.isEmpty()); });
    // Enter does not pass through the confirm button, so the check for empty text is repeated
    // here.
    QObject::connect(field, &QLineEdit::returnPressed, &state->hasText, [this, state] {
        if (state->hasText.value()) _submitPassword();
    });
    dialog_ = ui::messageDialog2(
        field, &state->hasText,
        [this] {
            if (dialog_) ui::closeDialog(dialog_, std::nullopt);
        },
        [this] { _submitPassword(); }, iw::tr(QStringLiteral("document_enter_password")));
    field->setFocus();
    // Held in the coroutine's frame, so the controller outlives the wait even if the registry or
    // the member lets go of it.
    const std::shared_ptr<PasswordDialogController> keep = controller_;
    const std::optional<bool> result = co_await ui::showDialog(parent, dialog_, ui::Dismissible::No);
    DependencyRegistry::instance().remove<PasswordDialogController>();
    co_return result;
}

// A rejected password shows a toast and leaves the dialog open for another attempt.
void PasswordDialog::_submitPassword() {
    if (!controller_ || !controller_->textField) return;
    const QString text = controller_->textField->text();
    if (!p_.authenticatePassword(text)) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("document_password_error")));
        return;
    }
    // Stored before closing, so the password is in place when the waiting coroutine resumes.
    logic_->setDocumentPassword(text);
    if (dialog_) ui::closeDialog(dialog_, true);
}

QCoro::Task<bool> PasswordDialogPrompt::ask(PDFLogic& logic) {
    auto& registry = DependencyRegistry::instance();
    // The registry's reader controller receives the password; the one asking when none is there.
    std::shared_ptr<PDFLogic> reader = registry.isRegistered<PDFLogic>()
                                           ? registry.find<PDFLogic>()
                                           : std::shared_ptr<PDFLogic>(std::shared_ptr<PDFLogic>{}, &logic);
    // The password is tested against the asking logic's provider, even when another logic object
    // stores it. In the fallback the pointer owns nothing, so the caller must keep the logic alive
    // until the dialog ends.
    PasswordDialog dialog(logic.provider(), reader);
    const std::optional<bool> accepted = co_await dialog.show(logic.page());
    co_return accepted.value_or(false);
}

}  // namespace iw::document
