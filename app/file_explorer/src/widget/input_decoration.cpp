#include "file_explorer/input_decoration.h"

#include "lib_base/ui/ui_theme.h"

#include <QLineEdit>

namespace iw::file_explorer {

const QString& elevatedInputDecoration() {
    static const QString sheet =
        QStringLiteral("QLineEdit{background:%1;border:none;border-radius:4px;padding:12px 16px;}"
                       "QLineEdit:disabled{border-radius:6px;}")
            .arg(ui::uiTheme().background.name());
    return sheet;
}

void decorateInput(QLineEdit* field) { field->setStyleSheet(elevatedInputDecoration()); }

}  // namespace iw::file_explorer
