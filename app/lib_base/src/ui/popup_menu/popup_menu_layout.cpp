/*
 * Works out where a popup menu goes, with plain geometry and no widgets. An anchor holds the
 * distances from a rectangle to the four edges of the overlay. popupMenuPlacement first limits the
 * menu's size, then lines it up with the anchor, and last pushes it inside the screen closest to
 * the anchor; the result is in overlay coordinates.
 */
#include "lib_base/ui/popup_menu/popup_menu_layout.h"

#include <QLineF>

#include <algorithm>
#include <limits>

namespace iw::ui {
namespace {

// The list must not be empty, since front() is read; popupMenuPlacement sees to that. At equal
// distances the earlier screen stays.
QRect closestScreen(const QList<QRect>& screens, QPointF point) {
    QRect closest = screens.front();
    double best = std::numeric_limits<double>::max();
    for (const QRect& screen : screens) {
        const double distance = QLineF(QRectF(screen).center(), point).length();
        if (distance < best) {
            best = distance;
            closest = screen;
        }
    }
    return closest;
}

// One axis: a start over the low limit goes on it, else an end over the high limit goes back.
int fitInside(int wanted, int length, int low, int high) {
    if (wanted < low) return low;
    // With high at 100, a start of 60 and a length of 50 would end at 110, so the start moves back
    // to 50.
    if (wanted + length > high) return high - length;
    return wanted;
}

}  // namespace

// The right and bottom values count from the far edges: a rectangle 40 wide at x 300 in a 400 wide
// overlay gives left 300 and right 60. Left plus width is used because QRect::right() is one pixel
// less. toRect undoes this for the same overlay size.
PopupMenuAnchor PopupMenuAnchor::fromRect(QRect rect, QSize overlay) {
    return {.left = rect.left(),
            .top = rect.top(),
            .right = overlay.width() - (rect.left() + rect.width()),
            .bottom = overlay.height() - (rect.top() + rect.height())};
}

QRect PopupMenuAnchor::toRect(QSize overlay) const {
    return QRect(left, top, overlay.width() - right - left, overlay.height() - bottom - top);
}

PopupMenuPlacement popupMenuPlacement(const PopupMenuLayoutInput& input) {
    const int padding = popupMenuScreenPadding;
    const QMargins& insets = input.insets;
    const QSize largest(
        std::max(0, input.overlay.width() - 2 * padding - insets.left() - insets.right()),
        std::max(0, input.overlay.height() - 2 * padding - insets.top() - insets.bottom()));
    const QSize size = input.menu.boundedTo(largest);

    const PopupMenuAnchor& anchor = input.anchor;
    int x = anchor.left;
    // The menu extends towards the side with more room. With left 300, right 60 and a 400 wide
    // overlay, a 120 wide menu starts at 400 - 60 - 120 = 220, so its right edge meets the
    // anchor's at 340. At equal distances the reading direction decides.
    const bool rightAligned = anchor.left > anchor.right ||
                              (anchor.left == anchor.right && input.direction == Qt::RightToLeft);
    if (rightAligned) x = input.overlay.width() - anchor.right - size.width();
    const int y = anchor.top;

    const QList<QRect> screens =
        input.screens.isEmpty() ? QList<QRect>{QRect(QPoint(0, 0), input.overlay)} : input.screens;
    const QRect screen = closestScreen(screens, QRectF(anchor.toRect(input.overlay)).center());
    const int left = fitInside(x, size.width(), screen.left() + padding + insets.left(),
                               screen.left() + screen.width() - padding - insets.right());
    const int top = fitInside(y, size.height(), screen.top() + padding + insets.top(),
                              screen.top() + screen.height() - padding - insets.bottom());
    // Scrolling is judged by the height asked for, since the bounded size never exceeds the limit.
    return {.geometry = QRect(QPoint(left, top), size), .scrolls = input.menu.height() > largest.height()};
}

}  // namespace iw::ui
