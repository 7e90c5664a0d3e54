#pragma once
// PageInfo: one page of a note window's page list, with the thumbnail file that shows it.
// Entries are shared objects: the page edits follow one entry through a whole operation while
// the list is renumbered around it. Two entries are equal when page number, thumbnail path,
// height and width are; the MD5, the current-page mark, the orientation and the selection take
// no part. The map form (toJson) is also the record carried between note windows, so its keys
// keep their order.

#include <plugin_note/domain/entities/page_orien_entity.h>

#include <lib_base/json/json_type_name.h>
#include <lib_base/ui/observable_bool.h>

#include <QSize>
#include <QString>

#include <memory>

namespace iw::note {

// A portrait page's thumbnail; landscape pages (orientation 1090 or 1270) get it turned.
inline constexpr QSize portraitThumbnailSize{257, 342};
QSize thumbnailSizeOf(int orien);

using Json = json::Json;

class PageInfo {
public:
    PageInfo(int pageNum, QString thumbnailPath, int width, int height, QString pngMD5, bool isCurrent, int orien,
             bool selected = false);

    int pageNum;
    QString thumbnailPath;
    int width;
    int height;
    QString pngMD5;  // of the thumbnail when the entry was made, "" when there was none
    bool isCurrent;  // made for the note's current page
    int orien;
    ui::ObservableBool isSelected;

    bool operator==(const PageInfo& other) const {
        return pageNum == other.pageNum && thumbnailPath == other.thumbnailPath && height == other.height &&
               width == other.width;
    }

    // "pageNum", "thumbnailPath", "height", "width", "isCurrent", "isSelected", "orien", "pngMD5".
    Json toJson() const;
    // The integers and texts must be there with their types (JsonTypeError otherwise); the two
    // flags count as false when missing or null.
    static std::shared_ptr<PageInfo> fromjson(const Json& map);
    // A new, unselected entry of the same page and thumbnail, not marked current.
    std::shared_ptr<PageInfo> copyWith() const;
    QString toString() const;
};

using SharedPageInfo = std::shared_ptr<PageInfo>;

}  // namespace iw::note
