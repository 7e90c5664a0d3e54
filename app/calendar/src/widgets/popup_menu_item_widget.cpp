#include "calendar/widgets/popup_menu_item_widget.h"

#include "lib_base/ui/ui_theme.h"

namespace iw::calendar {
namespace {

QFont normal16() {
    QFont font = ui::uiTheme().bodyMedium;
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

PopupMenuItemWidget::PopupMenuItemWidget(const QString& icon, const QString& label, QColor color, QWidget* parent)
    : ui::PopupMenuItemWidget(QStringLiteral(":/calendar/") + icon, label,
                              {.iconWidth = 24, .gap = 12, .font = normal16(), .textColor = color}, parent) {}

}  // namespace iw::calendar
