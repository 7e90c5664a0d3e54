/*
 * Paints the visible part of one note page: white paper, then the layer bitmaps scaled to the page
 * rectangle.
 */
#include "plugin_note/activity/pages/note_page_painter.h"

namespace iw::plugin_note {

void paintNotePage(QPainter& painter, const QRectF& pageRect, const QRectF& clip, const note::LayerImageList& layers) {
    const QRectF visible = pageRect.intersected(clip);
    // Also catches a page of zero width or height, which the divisions below could not take.
    if (visible.isEmpty()) return;
    painter.fillRect(visible, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Runs from the last layer to the first, so the first in the list ends up on top.
    for (auto record = layers.crbegin(); record != layers.crend(); ++record) {
        if (!*record || !(*record)->isVisible || !(*record)->noteImage) continue;
        const QImage& image = (*record)->noteImage->image;
        if (image.isNull()) continue;
        // The visible part of the page, in the bitmap's pixels.
        const double sx = image.width() / pageRect.width();
        // With a page 400 wide at x 100 and a bitmap 800 wide, sx is 2; a visible part from x 150
        // starts at bitmap x 100.
        const double sy = image.height() / pageRect.height();
        const QRectF source((visible.x() - pageRect.x()) * sx, (visible.y() - pageRect.y()) * sy, visible.width() * sx,
                            visible.height() * sy);
        painter.drawImage(visible, image, source);
    }
}

}  // namespace iw::plugin_note
