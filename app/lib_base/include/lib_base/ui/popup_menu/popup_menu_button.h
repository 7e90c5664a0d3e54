#pragma once
// A menu button: an icon button (8 around the icon) that opens a popup menu of the entries its
// item builder gives, anchored at the button moved by the menu offset. A builder that gives no
// entries opens nothing.

#include "lib_base/ui/popup_menu/popup_menu_item.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QToolButton>

#include <functional>
#include <optional>

namespace iw::ui {

class PopupMenuProButton : public QToolButton {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QList<PopupMenuProItem>(QWidget* context)>;

    struct Options {
        ItemBuilder itemBuilder;
        QIcon icon{};
        std::optional<QSize> iconSize{};  // none: 24
        QColor color = Qt::white;         // the menu's
        int padding = 8;
        QPoint offset{0, 0};
        std::optional<int> elevation{};
    };

    explicit PopupMenuProButton(Options options, QWidget* parent = nullptr);

    // What a press does: asks the builder for the entries and opens the menu when there are any.
    void showButtonMenu();

private:
    Options options_;
};

}  // namespace iw::ui
