/*
 * Builds a menu entry in the calendar's style: the icon name is looked up under the :/calendar/
 * resource prefix, and icon width, gap and font are fixed.
 */
#include "calendar/widgets/popup_menu_item_widget.h"

#include "lib_base/ui/ui_theme.h"

namespace iw::calendar {
PopupMenuItemWidget::PopupMenuItemWidget(const QString& icon, const QString& label, QColor color, QWidget* parent)
    : ui::PopupMenuItemWidget(QStringLiteral(":/calendar/") + icon, label,
                              {.iconWidth = 24, .gap = 12, .font = ui::bodyFontAt(16), .textColor = color}, parent) {}

}  // namespace iw::calendar
