/*
 * Draws a number centred on a 48 by 48 rounded square in the theme's colours and returns the
 * pixmap.
 */
#include "lib_base/ui/drag_count_picture.h"

#include "lib_base/ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace iw::ui {

QPixmap dragCountPicture(int count, int cornerRadius) {
    QPixmap picture(48, 48);
    // The corners outside the rounded shape are never painted, and a new pixmap's pixels are
    // uninitialised without this fill.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(picture.rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, uiTheme().onPrimary);
    painter.setPen(uiTheme().primary);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(count));
    return picture;
}

}  // namespace iw::ui
