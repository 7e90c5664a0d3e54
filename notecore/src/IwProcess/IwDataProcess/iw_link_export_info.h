#pragma once
// One outgoing link of a note, resolved for an export of chosen pages. The outgoing-link loader
// fills one record per link into a std::vector<IwLinkExportInfo>; the link export turns the
// list into C records and drops it. A value type: copies own their texts, and a moved-from
// record keeps its numbers but has empty texts.

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

struct IwLinkExportInfo {
    IwLinkExportInfo() = default;
    IwLinkExportInfo(const IwLinkExportInfo&) = default;
    IwLinkExportInfo& operator=(const IwLinkExportInfo&) = default;
    IwLinkExportInfo(IwLinkExportInfo&& other) noexcept;
    IwLinkExportInfo& operator=(IwLinkExportInfo&& other) noexcept;
    ~IwLinkExportInfo() = default;

    // The link's LINKRECT.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t page = 0;          // the page that holds the link
    std::int32_t ordinal = 0;       // among all links of the result, from 1
    std::int32_t pagePosition = 0;  // of the link's page in the caller's page list, from 0
    std::int32_t linkNumber = 0;    // among the outgoing links of its page in key order, from 1
    std::int32_t style = 1000;      // LINKSTYLE
    std::int32_t inOut = 0;         // LINKINOUT
    std::int32_t type = 0;          // LINKTYPE: 0 a link into a note, 4 a web link
    std::string linkTimestamp = "none";
    std::string filePath = "none";  // LINKFILE, decoded
    std::string fileId = "none";
    std::string pageId = "none";    // the destination page's id
    std::int32_t destPageNum = 0;
    float fontSize = 0.0F;
    std::string fontPath = "none";  // decoded
    std::string fullText = "none";  // decoded
    std::string showText = "none";  // decoded
    std::int32_t anti = 1;
    std::int32_t bold = 1;
    std::int32_t italic = 0;
};

using LinkExportList = std::vector<IwLinkExportInfo>;

}  // namespace notecore
