/*
 * Builds a flat tool button, icon alone or icon beside label, whose click runs a callback or opens
 * a popup menu. Menu items are requested anew at each click, so they show the state of that
 * moment. The menu step is a free function, so other buttons can open their own menus through it.
 */
#include "knowledge_base/components/adaptable_button.h"

#include "knowledge_base/components/knowledge_assets.h"

#include "lib_base/ui/popup_menu/popup_menu_route.h"

namespace iw::knowledge_base {

AdaptableButton::AdaptableButton(AdaptableButtonOptions options, QWidget* parent)
    : QToolButton(parent), options_(std::move(options)) {
    setIcon(QIcon(knowledgeAsset(options_.icon)));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    if (options_.label.isEmpty()) {
        setFixedSize(36, 36);
    } else {
        setText(options_.label);
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setStyleSheet(QStringLiteral("QToolButton { border-radius: 4px; padding: 6px 10px; }"
                                     "QToolButton:hover { background: rgba(0, 0, 0, 20); }"));
    }
    if (options_.label.isEmpty() && !options_.label.isNull()) setToolTip(options_.label);
    // onPressed wins when both callbacks are set; with neither, a click does nothing.
    connect(this, &QToolButton::clicked, this, [this] {
        if (options_.onPressed) {
            options_.onPressed();
        } else if (options_.items) {
            showMenuBelow(this, options_.items(), kMenuMinWidth);
        }
    });
}

void showMenuBelow(QWidget* button, QList<ui::PopupMenuProItem> items, int minWidth, const QColor& color) {
    if (items.isEmpty()) return;
    QWidget* overlay = button->window();
    const QPoint topLeft = button->mapTo(overlay, QPoint(0, button->height()));
    for (ui::PopupMenuProItem& item : items) {
        // The old builder moves into the new one, which widens the content it makes; an item
        // without a builder gets an empty widget. A minWidth of 200 gives content at least 176
        // wide.
        item.child = [child = std::move(item.child), minWidth] {
            QWidget* content = child ? child() : new QWidget;
            content->setMinimumWidth(minWidth - 24);
            return content;
        };
    }
    const QRect anchor(topLeft, QSize(1, 1));
    ui::showMenu(button, std::move(items),
                 {.position = ui::PopupMenuAnchor::fromRect(anchor, overlay->size()), .color = color});
}

}  // namespace iw::knowledge_base
