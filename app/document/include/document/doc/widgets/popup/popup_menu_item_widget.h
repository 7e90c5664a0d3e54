#pragma once
// The document package's look of a popup menu entry: 8 to each side, an icon of the package's
// assets (a path such as "assets/icons/ic_export.svg") 24 × 24 tinted black, 12, the title in
// the colour at the font size, normal weight.

#include "lib_base/ui/popup_menu/popup_menu_item_widget.h"

namespace iw::document {

class PopupMenuItemWidget : public ui::PopupMenuItemWidget {
    Q_OBJECT
public:
    PopupMenuItemWidget(const QString& icon, const QString& title, QColor color = Qt::black, int fontSize = 16,
                        QWidget* parent = nullptr);
};

}  // namespace iw::document
