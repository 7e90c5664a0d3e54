/*
 * Gives the shared popup menu entry the document module's fixed measures. The icon is named
 * relative to the :/document/ resources and stays black, while the title's colour and font size
 * are the caller's choice.
 */
#include "document/doc/widgets/popup/popup_menu_item_widget.h"

#include "lib_base/ui/ui_theme.h"

namespace iw::document {
PopupMenuItemWidget::PopupMenuItemWidget(const QString& icon, const QString& title, QColor color, int fontSize,
                                         QWidget* parent)
    : ui::PopupMenuItemWidget(QStringLiteral(":/document/") + icon, title,
                              {.iconWidth = 24,
                               .iconTint = QColor(Qt::black),
                               .sideSpace = 8,
                               .gap = 12,
                               .font = ui::bodyFontAt(fontSize),
                               .textColor = color},
                              parent) {}

}  // namespace iw::document
