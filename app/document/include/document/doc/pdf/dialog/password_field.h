#pragma once
// The field of the document password dialogs: the hint "document_tip_password", at most 20
// characters, each shown as "•", and a clear icon at its right end while it holds text.

#include <QLineEdit>

namespace iw::document {

inline constexpr int kPasswordMaxLength = 20;

QLineEdit* passwordField();

}  // namespace iw::document
