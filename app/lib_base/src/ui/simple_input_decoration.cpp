/*
 * Gives a line edit its hint, a minimum height and a frame in the theme's colours that changes to
 * the primary colour while focused.
 */
#include "lib_base/ui/simple_input_decoration.h"

#include "lib_base/ui/ui_theme.h"

#include <QLineEdit>

namespace iw::ui {

void simpleInputDecoration(QLineEdit* field, const QString& hint) {
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    // The colours are written into the style sheet as text, so a field keeps them until this is
    // called again.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: %4px; padding: 0 12px; }"
                                        "QLineEdit:focus { border-color: %3; }")
                             .arg(uiTheme().surface.name(), uiTheme().fieldBorder.name(), uiTheme().primary.name())
                             .arg(kInputCornerRadius));
}

}  // namespace iw::ui
