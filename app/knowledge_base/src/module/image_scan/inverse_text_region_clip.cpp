/*
 * Builds the path covering the shown photo except its text blocks, scaling the block corners from
 * photo to shown pixels.
 */
#include "knowledge_base/module/image_scan/inverse_text_region_clip.h"

#include <QPolygonF>

namespace iw::knowledge_base {

QPainterPath inverseTextRegionClip(const std::vector<TextBlock>& blocks, double scale, const QSizeF& box) {
    QPainterPath whole;
    whole.addRect(QRectF(QPointF(0, 0), box));
    QPainterPath regions;
    // With winding fill, overlapping blocks that turn the same way merge. Odd-even filling would
    // count their overlap as outside.
    regions.setFillRule(Qt::WindingFill);
    for (const TextBlock& block : blocks) {
        if (block.cornerPoints.size() != 4) continue;
        QPolygonF polygon;
        for (const QPoint& corner : block.cornerPoints) polygon << QPointF(corner.x() * scale, corner.y() * scale);
        polygon << polygon.front();
        regions.addPolygon(polygon);
    }
    return whole.subtracted(regions.simplified());
}

}  // namespace iw::knowledge_base
