#pragma once
// The password dialog of the file browser's document export: asks for the password of the
// document the context holds open and answers the accepted text, none on cancel. Enter submits
// the field's text as it is, also when empty; a refused text gives the toast
// "document_password_error" and keeps the dialog. The text is kept only in the field.

#include "document/doc/data/pdf_provider.h"

#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/observable_bool.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::file_explorer {

class PasswordDialog {
public:
    explicit PasswordDialog(document::PDFProvider& p) : p_(p) {}

    // Shows the dialog over the parent (a tap outside does not close it).
    QCoro::Task<std::optional<QString>> show(QWidget* parent);

    ui::MessageDialog* dialog() const { return dialog_; }
    QLineEdit* field() const { return field_; }

    // Tests the text; closes the dialog with it on success, toasts otherwise.
    void _submitPassword(const QString& text);

private:
    document::PDFProvider& p_;
    QPointer<ui::MessageDialog> dialog_;
    QPointer<QLineEdit> field_;
    ui::ObservableBool hasText_;
    std::optional<QString> accepted_;
};

}  // namespace iw::file_explorer
