/*
 * Two presets over the shared popup row widget, differing in spacing, tint and which text settings
 * the caller may choose. Both turn a relative icon path into a resource path first.
 */
#include "plugin_note/activity/widgets/popup_menu_item_widget.h"

#include "lib_base/ui/ui_theme.h"

namespace iw::plugin_note {
namespace {

// For example "assets/icons/ic_copy.svg" becomes ":/plugin_note/assets/icons/ic_copy.svg".
QString asset(const QString& icon) { return QStringLiteral(":/plugin_note/") + icon; }

}  // namespace

PopupMenuItemWidget::PopupMenuItemWidget(const QString& icon, const QString& label, QColor color, int fontSize,
                                         QWidget* parent)
    : ui::PopupMenuItemWidget(asset(icon), label,
                              {.iconWidth = 24,
                               .iconTint = QColor(Qt::black),
                               .sideSpace = 8,
                               .gap = 12,
                               .font = ui::bodyFontAt(fontSize),
                               .textColor = color},
                              parent) {}

namespace page_list {

// Sets neither iconTint nor sideSpace, so those keep the defaults of the base options. Designated
// initialisers must follow the order in which the fields are declared.
PopupMenuItemWidget::PopupMenuItemWidget(const QString& icon, const QString& label, QWidget* parent)
    : ui::PopupMenuItemWidget(
          asset(icon), label,
          {.iconWidth = 24, .gap = 30, .font = ui::bodyFontAt(18), .textColor = QColor(Qt::black)}, parent) {}

}  // namespace page_list

}  // namespace iw::plugin_note
