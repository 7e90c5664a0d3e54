#pragma once
// One entry of a note window's page list: a page and its thumbnail file. Entries are equal
// when their page, thumbnail path and size are; the MD5, the current mark, the orientation
// and the selection take no part.

#include <QString>

namespace iw::note {

struct PageInfo {
    int pageNum = 0;  // 1-based
    QString thumbnailPath;
    int width = 0;
    int height = 0;
    QString pngMD5;          // of the thumbnail file when the entry was made, "" without one
    bool isCurrent = false;  // made for the note's current page at that moment
    int orien = 0;           // the page's orientation code
    bool isSelected = false;

    bool operator==(const PageInfo& other) const {
        return pageNum == other.pageNum && thumbnailPath == other.thumbnailPath && height == other.height &&
               width == other.width;
    }
};

}  // namespace iw::note
