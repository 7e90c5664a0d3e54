/*
 * Converts a position in the view to page coordinates and finds the link there.
 */
#include <plugin_note/domain/utils/link_hit_test.h>

namespace iw::note {

QPointF pagePoint(QPointF viewPosition, const QRectF& pageRect, double ratio) {
    return (viewPosition - pageRect.topLeft()) / ratio;
}

// The first match in list order wins. The result points into `links`, so it is valid only while
// that list is unchanged.
const LinkEntity* linkAt(const QList<LinkEntity>& links, QPointF point) {
    for (const LinkEntity& link : links) {
        const LinkRect& r = link.rect;
        // Right and bottom edges are excluded, so links that touch do not share a point.
        if (r.left <= point.x() && point.x() < r.right && r.top <= point.y() && point.y() < r.bottom) return &link;
    }
    return nullptr;
}

}  // namespace iw::note
