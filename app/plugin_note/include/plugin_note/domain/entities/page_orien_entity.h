#pragma once
// A page's orientation as the note library codes it, and the page size that goes with it.

#include <QSize>

namespace iw::note {

// The note library's landscape orientation codes are 1090 and 1270; every other code is portrait.
constexpr bool isLandscapeOrien(int orien) { return orien == 1090 || orien == 1270; }

struct PageOrienEntity {
    int pageNum = 0;  // 1-based
    int orien = 0;

    bool isLandscape() const { return isLandscapeOrien(orien); }
    bool operator==(const PageOrienEntity&) const = default;
};

// The size of the open note's pages in this orientation (width and height swapped for a
// landscape page).
QSize pageSizeOf(int orien);

}  // namespace iw::note
