#pragma once
// The to-do screens' look of a popup menu entry's content: a 24 × 24 icon of the to-do
// package's assets in its own colours, 12, and the label in the colour at 16, normal weight.

#include "lib_base/ui/popup_menu/popup_menu_item_widget.h"

namespace iw::calendar {

class PopupMenuItemWidget : public ui::PopupMenuItemWidget {
    Q_OBJECT
public:
    // icon: a path inside the package's assets, such as "assets/images/ic_edit.svg".
    PopupMenuItemWidget(const QString& icon, const QString& label, QColor color, QWidget* parent = nullptr);
};

}  // namespace iw::calendar
