#pragma once
// The one text-field look of the file browser's dialogs: the theme's background colour, no
// border line, corners of radius 4 (6 when disabled), 16 pixels of inner space across and 12
// up and down.

#include <QString>

class QLineEdit;

namespace iw::file_explorer {

// The style sheet, made at its first use.
const QString& elevatedInputDecoration();
void decorateInput(QLineEdit* field);

}  // namespace iw::file_explorer
