#include "file_explorer/drop_popup_button.h"

#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"

#include <QPixmap>

namespace iw::file_explorer {

DropPopupButton::DropPopupButton(const QString& label, const QString& icon, std::function<QList<ui::PopupMenuProItem>()> items,
                                 QWidget* parent)
    : QPushButton(label, parent), items_(std::move(items)) {
    setObjectName(QStringLiteral("dropPopupButton"));
    setLayoutDirection(Qt::RightToLeft);  // the icon after the label
    setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(icon, 20 * devicePixelRatioF(), ui::uiTheme().primary))));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton{border:none;padding:4px 8px;}QPushButton:hover{background:rgba(0,0,0,0.06);}"));
    connect(this, &QPushButton::clicked, this, &DropPopupButton::showMenu);
}

ui::PopupMenuRoute* DropPopupButton::showMenu() {
    QList<ui::PopupMenuProItem> items = items_ ? items_() : QList<ui::PopupMenuProItem>{};
    if (items.isEmpty()) return nullptr;
    QWidget* overlay = window();
    const QRect below(mapTo(overlay, QPoint(0, height())), QSize(kMenuMinWidth, 0));
    auto* menu = new ui::PopupMenuRoute(overlay, std::move(items),
                                        {ui::PopupMenuAnchor::fromRect(below, overlay->size()), std::nullopt, ui::uiTheme().surface});
    menu->open();
    return menu;
}

}  // namespace iw::file_explorer
