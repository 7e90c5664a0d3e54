#include "document/doc/pdf/dialog/password_field.h"

#include "lib_base/translation.h"

namespace iw::document {

QLineEdit* passwordField() {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("passwordField"));
    field->setPlaceholderText(iw::tr(QStringLiteral("document_tip_password")));
    field->setMaxLength(kPasswordMaxLength);
    field->setEchoMode(QLineEdit::Password);
    field->setClearButtonEnabled(true);
    // U+2022 BULLET masks each character.
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; background: palette(window);"
                                        " border: none; border-radius: 4px; padding: 12px 16px; }"));
    return field;
}

}  // namespace iw::document
