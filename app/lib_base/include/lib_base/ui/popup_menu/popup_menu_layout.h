#pragma once
// Where a popup menu goes: a pure function of the overlay, the anchor, the menu's wanted size,
// the safe-area insets, the reading direction and the overlay's screens.
//
// - The menu is at most the overlay less 8 and the insets on every side; a taller list scrolls.
// - Its top is the anchor's top. Across, an anchor farther from the left edge than from the
//   right aligns the right edges, a nearer one the left edges; equal distances follow the
//   reading direction (right-to-left: right edges).
// - On an overlay that spans several screens the menu stays on the one whose centre is nearest
//   the anchor's centre, kept 8 plus the insets inside it: a menu over the left (top) limit is
//   put on it, otherwise one over the right (bottom) limit is moved back onto it.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace iw::ui {

// A rectangle as distances from the overlay's four edges.
struct PopupMenuAnchor {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The rectangle (in overlay coordinates) inside an overlay of that size.
    static PopupMenuAnchor fromRect(QRect rect, QSize overlay);
    QRect toRect(QSize overlay) const;
};

// The gap the menu keeps to each edge of its screen.
inline constexpr int popupMenuScreenPadding = 8;

struct PopupMenuLayoutInput {
    QSize overlay;
    PopupMenuAnchor anchor;
    QSize menu;  // the widest entry by the entries' heights and the list's padding
    QMargins insets{};
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QList<QRect> screens{};  // in overlay coordinates; none: the overlay is one screen
};

struct PopupMenuPlacement {
    QRect geometry;
    bool scrolls = false;  // the entries are taller than the menu may be
};

PopupMenuPlacement popupMenuPlacement(const PopupMenuLayoutInput& input);

}  // namespace iw::ui
