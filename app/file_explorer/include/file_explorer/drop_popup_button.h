#pragma once
// A text button showing a label and an icon after it; a press opens a popup menu of its items
// right under the button, at its left edge, at least 161 pixels wide, in the surface colour.
// Choosing an entry closes the menu and runs the entry's action.

#include "lib_base/ui/popup_menu/popup_menu_item.h"

#include <QList>
#include <QPushButton>

#include <functional>

namespace iw::ui {
class PopupMenuRoute;
}

namespace iw::file_explorer {

class DropPopupButton final : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMenuMinWidth = 161;

    // items: built at each press, so they show the state of that moment.
    DropPopupButton(const QString& label, const QString& icon, std::function<QList<ui::PopupMenuProItem>()> items,
                    QWidget* parent = nullptr);

    void setLabel(const QString& label) { setText(label); }
    // Opens the menu; the open menu, or null.
    ui::PopupMenuRoute* showMenu();

private:
    std::function<QList<ui::PopupMenuProItem>()> items_;
};

}  // namespace iw::file_explorer
