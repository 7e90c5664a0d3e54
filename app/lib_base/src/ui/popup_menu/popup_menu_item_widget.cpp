/*
 * A ready-made row for a menu entry: an SVG icon, a gap and a label, packed to the leading side.
 * The icon is drawn into a pixmap once, at construction, for the pixel ratio of that moment.
 */
#include "lib_base/ui/popup_menu/popup_menu_item_widget.h"

#include "lib_base/ui/tinted_icon.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace iw::ui {
namespace {

// A square of iconWidth, unless the look keeps the drawing's proportions: a width of 20 for a 40
// by 30 drawing gives 20 by 15. A file that cannot be loaded has no valid size and falls back to
// the square, which also avoids a division by zero.
QSize iconSizeOf(const QString& file, const PopupMenuItemLook& look) {
    if (!look.iconKeepsProportions) return {look.iconWidth, look.iconWidth};
    const QSizeF own = QSvgRenderer(file).defaultSize();
    if (own.width() <= 0) return {look.iconWidth, look.iconWidth};
    return {look.iconWidth, static_cast<int>(std::lround(look.iconWidth * own.height() / own.width()))};
}

}  // namespace

PopupMenuItemWidget::PopupMenuItemWidget(const QString& iconFile, const QString& label, const PopupMenuItemLook& look,
                                         QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)), label_(new QLabel(label, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.sideSpace, 0, look.sideSpace, 0);
    row->setSpacing(look.gap);
    const QSize iconSize = iconSizeOf(iconFile, look);
    icon_->setObjectName(QStringLiteral("popupMenuItemIcon"));
    icon_->setFixedSize(iconSize);
    icon_->setPixmap(QPixmap::fromImage(renderSvg(iconFile, iconSize, devicePixelRatioF(), look.iconTint)));
    row->addWidget(icon_);
    label_->setObjectName(QStringLiteral("popupMenuItemLabel"));
    label_->setFont(look.font);
    if (look.textColor) {
        QPalette palette = label_->palette();
        // Without a colour group this sets all groups, so the label has the same colour in a
        // disabled entry.
        palette.setColor(QPalette::WindowText, *look.textColor);
        label_->setPalette(palette);
    }
    row->addWidget(label_);
    row->addStretch(1);
}

}  // namespace iw::ui
