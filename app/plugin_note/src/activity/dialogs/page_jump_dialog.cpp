/*
 * Builds a dialog that asks for a page number and calls jump with it. The caller's isPage decides
 * what counts as a page; the confirm button and the Return key both follow that test and end in
 * the same closing step.
 */
#include "plugin_note/activity/dialogs/page_jump_dialog.h"

#include "activity/controllers/whole_number.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace iw::plugin_note {

PageJumpDialog buildPageJumpDialog(std::function<bool(const QString&)> isPage, std::function<void(int)> jump) {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("pageJumpField"));
    field->setMaxLength(pageJumpMaxDigits);
    // The pattern also matches empty text, so the field can be cleared.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); border: none; border-radius: 4px;"
                                        " padding: 12px 16px; }"));

    auto* confirm = new QPushButton(iw::tr(QStringLiteral("txt_confirm")));
    confirm->setObjectName(QStringLiteral("pageJumpConfirm"));
    confirm->setFixedHeight(ui::MessageDialog::kButtonHeight);
    // The field starts empty, and textChanged has not fired yet to set the state.
    confirm->setEnabled(false);
    // A tonal filled button: a light fill of the accent, no outline.
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: #D6E8F3; color: #1F4E6B; border: none; border-radius: 4px;"
                                          " font-size: 16px; } QPushButton:disabled { background: #EFEFEF; color: #A0A0A0; }"));

    ui::MessageDialog* dialog = ui::messageDialog(
        field, {.title = iw::tr(QStringLiteral("document_tip_input_page")),
                .cancelText = iw::tr(QStringLiteral("assistant_buttons_cancel")),
                .confirmButton = confirm});

    // Empty text is ruled out first, so isPage only ever sees trimmed, non-empty input.
    auto valid = [isPage](const QString& text) { return !text.trimmed().isEmpty() && isPage(text.trimmed()); };
    QObject::connect(field, &QLineEdit::textChanged, confirm,
                     [confirm, valid](const QString& text) { confirm->setEnabled(valid(text)); });
    auto go = [dialog = QPointer<ui::MessageDialog>(dialog), field, jump] {
        // Read before closing, as the field is part of the dialog being closed. Text that gives no
        // number closes the dialog without a jump.
        const std::optional<int> page = wholeNumber(field->text().trimmed());
        if (dialog) ui::closeDialog(dialog, true);
        if (page) jump(*page);
    };
    QObject::connect(confirm, &QPushButton::clicked, dialog, go);
    // Return does not pass through the button, so its disabled state gives no protection and the
    // text is tested again.
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [field, valid, go] {
        if (valid(field->text())) go();
    });
    field->setFocus();
    return {dialog, field, confirm};
}

}  // namespace iw::plugin_note
