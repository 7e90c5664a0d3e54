#pragma once
// One clickable region of a note page: a link drawn on the tablet (to a page, a note, a
// document or a web address), a text box quoting a knowledge entry, or an external link. Its
// rectangle is in page pixels; a click hits it on its left and top edges, not on its right and
// bottom ones.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace iw::note {

struct LinkEntity {
    QRectF rect;  // left, top, right, bottom in page pixels
    int pageNum = 0;
    int index = 0;
    int num = 0;
    QString fullText;
    QString showText;
    QString linkTimestamp;
    int inOut = 0;  // 0 note and digest links, 1 external links
    QString filePath;
    QString fileId;
    QString pageId;
    int destPageNum = 0;
    int newDestPageNum = 0;
    int type = 0;  // 0 page of a note, 1 note, 2 and 3 document, 4 web address, 6 knowledge entry
};

// The page pixel under a position of the page view, for a page drawn at pageRect, ratio being
// the drawn height over the page's own height.
QPointF pagePoint(QPointF viewPosition, const QRectF& pageRect, double ratio);

// The first link whose rectangle holds the page point, or null.
const LinkEntity* linkAt(const QList<LinkEntity>& links, QPointF point);

}  // namespace iw::note
