/*
 * Moves a link record by copying its numbers and exchanging its texts for empty strings, so a
 * source ends with "" and not with the "none" of a new record. The move constructor runs the
 * assignment too, so a field added to the struct must be added there or a move loses it.
 */
#include "IwProcess/IwDataProcess/iw_link_export_info.h"

#include <utility>

namespace notecore {

// Spelled out rather than defaulted: a moved-from record must hold empty texts, which
// std::string's own move does not promise.
IwLinkExportInfo::IwLinkExportInfo(IwLinkExportInfo&& other) noexcept { *this = std::move(other); }

// Being noexcept lets a growing std::vector move its records instead of copying their texts.
IwLinkExportInfo& IwLinkExportInfo::operator=(IwLinkExportInfo&& other) noexcept {
    if (this == &other) return *this;
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    page = other.page;
    ordinal = other.ordinal;
    pagePosition = other.pagePosition;
    linkNumber = other.linkNumber;
    style = other.style;
    inOut = other.inOut;
    type = other.type;
    linkTimestamp = std::exchange(other.linkTimestamp, {});
    filePath = std::exchange(other.filePath, {});
    fileId = std::exchange(other.fileId, {});
    pageId = std::exchange(other.pageId, {});
    destPageNum = other.destPageNum;
    fontSize = other.fontSize;
    fontPath = std::exchange(other.fontPath, {});
    fullText = std::exchange(other.fullText, {});
    showText = std::exchange(other.showText, {});
    anti = other.anti;
    bold = other.bold;
    italic = other.italic;
    return *this;
}

}  // namespace notecore
