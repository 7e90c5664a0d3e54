#include "lib_base/ui/simple_input_decoration.h"

#include "lib_base/ui/ui_theme.h"

#include <QLineEdit>

namespace iw::ui {

void simpleInputDecoration(QLineEdit* field, const QString& hint) {
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %1; border-radius: %3px; padding: 0 12px; }"
                                        "QLineEdit:focus { border-color: %2; }")
                             .arg(uiTheme().surface.name(), uiTheme().primary.name())
                             .arg(kInputCornerRadius));
}

}  // namespace iw::ui
