/*
 * Builds the masked password input with its own clear button, which follows the text and is
 * visible only while there is something to clear.
 */
#include "document/doc/pdf/dialog/password_field.h"

#include "lib_base/translation.h"

#include <QAction>
#include <QStyle>

namespace iw::document {

// The field is returned without a parent, so the caller has to place it in a widget or delete it.
QLineEdit* passwordField() {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("passwordField"));
    field->setPlaceholderText(iw::tr(QStringLiteral("document_tip_password")));
    // Longer typed or pasted text is cut at this length.
    field->setMaxLength(kPasswordMaxLength);
    field->setEchoMode(QLineEdit::Password);
    auto* clear = field->addAction(field->style()->standardIcon(QStyle::SP_LineEditClearButton),
                                   QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("passwordClear"));
    // Hidden by hand at first, because an empty new field sends no textChanged until its first
    // edit.
    clear->setVisible(false);
    QObject::connect(clear, &QAction::triggered, field, &QLineEdit::clear);
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    // U+2022 BULLET masks each character.
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; background: palette(window);"
                                        " border: none; border-radius: 4px; padding: 12px 16px; }"));
    return field;
}

}  // namespace iw::document
