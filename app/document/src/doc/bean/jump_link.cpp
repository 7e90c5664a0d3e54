/*
 * Orders jump links and prints links and rectangles as text.
 */
#include "document/doc/bean/jump_link.h"

#include <tuple>

namespace iw::document {

// Compares field by field, the target page first: a link to page 2 comes before one to page 3
// wherever they lie, and the rectangle decides only between equal pages.
bool operator<(const JumpLink& a, const JumpLink& b) {
    return std::tie(a.toPage, a.x0, a.y0, a.x1, a.y1, a.uri, a.width, a.height) <
           std::tie(b.toPage, b.x0, b.y0, b.x1, b.y1, b.uri, b.width, b.height);
}

QString JumpLink::toString() const {
    return QStringLiteral("JumpLink{toPage: %1, x0: %2, y0: %3, x1: %4, y1: %5, uri: %6, width: %7, height: %8}")
        .arg(toPage)
        .arg(x0)
        .arg(y0)
        .arg(x1)
        .arg(y1)
        .arg(uri)
        .arg(width)
        .arg(height);
}

QString JRect::toString() const {
    return QStringLiteral("JRect(x0: %1, y0: %2, x1: %3, y1: %4)").arg(x0).arg(y0).arg(x1).arg(y1);
}

}  // namespace iw::document
