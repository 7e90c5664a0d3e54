/*
 * Renders an SVG file into a transparent image, optionally recoloured to a single tint.
 */
#include "lib_base/ui/tinted_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace iw::ui {

QImage tintedSvg(const QString& file, int size, const QColor& colour) {
    return renderSvg(file, QSize(size, size), 1.0, colour);
}

QImage renderSvg(const QString& file, QSize size, qreal devicePixelRatio, std::optional<QColor> tint) {
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QSvgRenderer(file).render(&painter);
        if (tint) {
            // SourceIn keeps the alpha already drawn and replaces only the colour, so the fill
            // shows just where the icon has pixels.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), *tint);
        }
    }
    // Set after painting, so that the drawing and image.rect() both work in device pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}  // namespace iw::ui
