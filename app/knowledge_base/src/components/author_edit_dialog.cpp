/*
 * Asks for an author name in a modal dialog and returns the trimmed text, or no value when the
 * user cancels or the trimmed text equals the old name. An emptied field is an answer too: it
 * returns an empty string.
 */
#include "knowledge_base/components/author_edit_dialog.h"

#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/simple_input_decoration.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

namespace iw::knowledge_base {

QCoro::Task<std::optional<QString>> AuthorEditDialog::show(QWidget* parent, QString author) {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("authorField"));
    field->setText(author);
    field->setInputMethodHints(Qt::ImhNoAutoUppercase);
    ui::simpleInputDecoration(field, QString());
    ui::attachByteLengthFormatter(field, ui::ByteLengthFormatter(kMaxUnits, {}, ui::ByteMeasure::Utf16Units));
    auto* changed = new ui::ObservableBool(false, field);
    // Compares the untrimmed text, so "Ann " after "Ann" counts as changed here, yet trims back to
    // "Ann" on OK and yields no answer.
    QObject::connect(field, &QLineEdit::textChanged, changed, [changed, author](const QString& text) { changed->setValue(text != author); });

    std::optional<QString> answer;
    ui::MessageDialog* dialog = nullptr;
    // The callbacks take dialog by reference because it is assigned only when this call returns;
    // the coroutine frame keeps it and answer alive while the dialog is awaited.
    dialog = ui::messageDialog2(
        field, changed, [&dialog] { ui::closeDialog(dialog, false); },
        [&dialog, &answer, field, author] {
            const QString trimmed = field->text().trimmed();
            if (trimmed != author) answer = trimmed;
            ui::closeDialog(dialog, true);
        },
        iw::tr(QStringLiteral("digest_knowledge_author_edit_title")));
    dialog->setObjectName(QStringLiteral("authorEditDialog"));
    // Enter presses OK, which does nothing while it is disabled.
    auto* confirm = qobject_cast<QAbstractButton*>(dialog->confirmButton());
    QObject::connect(field, &QLineEdit::returnPressed, confirm, &QAbstractButton::click);
    // Delayed to the event loop, so that focus is set after showDialog has begun.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    co_await ui::showDialog(parent, dialog, ui::Dismissible::No);
    co_return answer;
}

}  // namespace iw::knowledge_base
