#include "lib_base/ui/tinted_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace iw::ui {

QImage tintedSvg(const QString& file, int size, const QColor& colour) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(file).render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

}  // namespace iw::ui
