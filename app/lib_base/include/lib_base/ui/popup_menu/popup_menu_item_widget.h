#pragma once
// The content of a popup menu entry: an icon and a label in a row. The packages that show
// menus give it their looks (icon size and tint, spaces, font and colours).

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace iw::ui {

struct PopupMenuItemLook {
    int iconWidth = 24;
    bool iconKeepsProportions = false;  // false: a square icon
    std::optional<QColor> iconTint{};    // none: the icon's own colours
    int sideSpace = 0;                   // before the icon and after the label
    int gap = 12;                        // between the icon and the label
    QFont font{};
    std::optional<QColor> textColor{};  // none: the palette's text colour
};

class PopupMenuItemWidget : public QWidget {
    Q_OBJECT
public:
    // iconFile: an SVG (usually a Qt resource path).
    PopupMenuItemWidget(const QString& iconFile, const QString& label, const PopupMenuItemLook& look,
                        QWidget* parent = nullptr);

    QLabel* icon() const { return icon_; }
    QLabel* label() const { return label_; }

private:
    QLabel* icon_;
    QLabel* label_;
};

}  // namespace iw::ui
