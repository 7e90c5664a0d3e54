#pragma once
// One external link of a page (an entry of its EXTERNALLINKINFO text), resolved for an export of
// selected pages: page index and destination index are 0-based positions in the export's page
// list.

#include <cstdint>
#include <string>

namespace notecore {

struct IwExternalLinkInfo {
    std::int32_t page = 0;  // the page number stored with the link
    std::string pageId = "none";  // the destination page's id
    std::string linkText = "none";  // the address the link opens
    std::int32_t objPage = 0;  // the stored destination page number
    std::int32_t linkType = 0;  // 0: a page of this note, found by its id
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pageIndex = 0;
    std::int32_t destinationIndex = 0;

    friend bool operator==(const IwExternalLinkInfo&, const IwExternalLinkInfo&) = default;
};

}  // namespace notecore
