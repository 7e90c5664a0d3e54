#pragma once
// The reader's password dialog: asks for the open document's password until the engine accepts
// one or the user cancels. A refused password gives the toast "document_password_error" and
// keeps the dialog and its text; an accepted one is left in the reader controller's
// documentPassword (and nowhere else; it is never logged). Neither the back key nor a tap
// outside closes it. PasswordDialogPrompt is the reader controller's password seam over it.

#include "document/doc/pdf/reader_seams.h"

#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/observable_bool.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::document {

class PDFProvider;

// The dialog's state: its field and whether the field holds text. The dialog registers one
// under its type while it is shown.
class PasswordDialogController : public QObject {
    Q_OBJECT
public:
    QPointer<QLineEdit> textField;
    ui::ObservableBool hasText;
};

class PasswordDialog {
public:
    PasswordDialog(PDFProvider& p, std::shared_ptr<PDFLogic> logic);

    // Shows the dialog over the parent; true once a password was accepted, none on cancel.
    QCoro::Task<std::optional<bool>> show(QWidget* parent);

    ui::MessageDialog* dialog() const { return dialog_; }
    const std::shared_ptr<PasswordDialogController>& controller() const { return controller_; }

    // Tests the field's text; closes the dialog on success, toasts otherwise.
    void _submitPassword();

private:
    PDFProvider& p_;
    std::shared_ptr<PDFLogic> logic_;
    std::shared_ptr<PasswordDialogController> controller_;
    QPointer<ui::MessageDialog> dialog_;
};

class PasswordDialogPrompt final : public PasswordPrompt {
public:
    QCoro::Task<bool> ask(PDFLogic& logic) override;
};

}  // namespace iw::document
