#pragma once
// The note package's two looks of a popup menu entry's content, both an icon of the package's
// assets (a path such as "assets/icons/ic_export.svg") and a label.

#include "lib_base/ui/popup_menu/popup_menu_item_widget.h"

namespace iw::plugin_note {

// The note bar menu: 8 to each side, a 24 × 24 icon tinted black, 12, the label in the colour
// at the font size, normal weight.
class PopupMenuItemWidget : public ui::PopupMenuItemWidget {
    Q_OBJECT
public:
    PopupMenuItemWidget(const QString& icon, const QString& label, QColor color = Qt::black, int fontSize = 16,
                        QWidget* parent = nullptr);
};

namespace page_list {

// The context menus of the page list and the page overview: a 24 × 24 icon in its own colours,
// 30, the label in black at 18, normal weight.
class PopupMenuItemWidget : public ui::PopupMenuItemWidget {
    Q_OBJECT
public:
    PopupMenuItemWidget(const QString& icon, const QString& label, QWidget* parent = nullptr);
};

}  // namespace page_list

}  // namespace iw::plugin_note
