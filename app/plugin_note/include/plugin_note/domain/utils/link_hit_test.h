#pragma once
// Which link of a page a position falls on. A link's rectangle holds a page point on its left
// and top edges, not on its right and bottom ones; of overlapping links the earlier in the list
// wins (note links, then digest links, then external links).

#include <plugin_note/domain/entities/link_entity.h>

#include <QList>
#include <QPointF>
#include <QRectF>

namespace iw::note {

// The page pixel under a position of the page view, for a page drawn at pageRect, ratio being
// the drawn height over the page's own height.
QPointF pagePoint(QPointF viewPosition, const QRectF& pageRect, double ratio);

// The first link whose rectangle holds the page point, or null.
const LinkEntity* linkAt(const QList<LinkEntity>& links, QPointF point);

}  // namespace iw::note
