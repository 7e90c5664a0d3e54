#pragma once
// What the PDF reader draws over the current page, in page units (the structured text's space):
// the underlines and brackets of the excerpts taken from the page, and the corners of the quads
// of the current text selection. The excerpt and selection features fill it; a page load
// empties it.

#include <QList>
#include <QPointF>

namespace iw::document {

struct PageOverlay {
    QList<QPointF> digestUnderlineStarts;
    QList<QPointF> digestUnderlineEnds;
    QList<QPointF> digestStartBracketPoints;  // consecutive pairs, one segment each
    QList<QPointF> digestEndBracketPoints;
    QList<QPointF> selectUpperLefts;
    QList<QPointF> selectUpperRights;
    QList<QPointF> selectLowerRights;
    QList<QPointF> selectLowerLefts;
    // The selection menu is shown; clearing it repaints the overlay.
    bool showSelectMenu = false;

    bool operator==(const PageOverlay&) const = default;
};

}  // namespace iw::document
