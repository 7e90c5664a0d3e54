/*
 * Maps positions in the view to page coordinates and finds the link at a page point.
 */
#include <plugin_note/domain/entities/link_entity.h>

namespace iw::note {

QPointF pagePoint(QPointF viewPosition, const QRectF& pageRect, double ratio) {
    // With the page's top left at (100, 50) and a ratio of 2, view position (300, 250) becomes
    // (100, 100). The ratio must not be zero.
    return (viewPosition - pageRect.topLeft()) / ratio;
}

// Where links overlap, the first in the list wins. The result points into the list, so it holds
// only while the list lives and is not changed.
const LinkEntity* linkAt(const QList<LinkEntity>& links, QPointF point) {
    for (const LinkEntity& link : links) {
        const QRectF& r = link.rect;
        // Left and top edges count as inside, right and bottom edges do not, so a point on the
        // border between two adjoining links hits just one.
        if (r.left() <= point.x() && point.x() < r.right() && r.top() <= point.y() && point.y() < r.bottom()) return &link;
    }
    return nullptr;
}

}  // namespace iw::note
