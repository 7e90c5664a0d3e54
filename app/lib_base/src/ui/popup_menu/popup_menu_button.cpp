/*
 * An icon button that opens a popup menu anchored to itself. A click measures the button within
 * its window, turns that into an anchor, asks itemBuilder for the entries and starts showMenu
 * without waiting for the menu to close.
 */
#include "lib_base/ui/popup_menu/popup_menu_button.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"

namespace iw::ui {
namespace {

constexpr int defaultIconSize = 24;

}  // namespace

PopupMenuProButton::PopupMenuProButton(Options options, QWidget* parent)
    : QToolButton(parent), options_(std::move(options)) {
    const QSize iconSize = options_.iconSize.value_or(QSize(defaultIconSize, defaultIconSize));
    setIcon(options_.icon);
    setIconSize(iconSize);
    // The padding counts on both sides: the default 24 px icon with a padding of 8 gives a button
    // of 40 by 40.
    setFixedSize(iconSize + QSize(2 * options_.padding, 2 * options_.padding));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip({});
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(this, &QToolButton::clicked, this, &PopupMenuProButton::showButtonMenu);
}

void PopupMenuProButton::showButtonMenu() {
    // showMenu lays the menu over this same window, so the anchor has to be in its coordinates.
    QWidget* overlay = window();
    const QPoint topLeft = mapTo(overlay, options_.offset);
    // The offset is added to both corners, so it shifts the anchor without changing its size.
    const QPoint bottomRight = mapTo(overlay, QPoint(width(), height()) + options_.offset);
    const QRect anchorRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    const PopupMenuAnchor anchor = PopupMenuAnchor::fromRect(anchorRect, overlay->size());
    // The entries are built anew at each click. No builder, or an empty list from it, opens no
    // menu.
    QList<PopupMenuProItem> items = options_.itemBuilder ? options_.itemBuilder(this) : QList<PopupMenuProItem>{};
    if (items.isEmpty()) return;
    startDetached(ui::showMenu(this, std::move(items),
                               {.position = anchor, .elevation = options_.elevation, .color = options_.color}));
}

}  // namespace iw::ui
