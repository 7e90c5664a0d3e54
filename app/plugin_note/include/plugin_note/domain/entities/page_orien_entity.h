#pragma once
// A page's orientation as the note library codes it, and the page size that goes with it.

#include <QSize>

namespace iw::note {

struct PageOrienEntity {
    int pageNum = 0;  // 1-based
    int orien = 0;    // 1090 and 1270 are landscape; every other code is portrait

    bool isLandscape() const { return orien == 1090 || orien == 1270; }
    bool operator==(const PageOrienEntity&) const = default;
};

// The size of the open note's pages in this orientation (width and height swapped for a
// landscape page).
QSize pageSizeOf(int orien);

}  // namespace iw::note
