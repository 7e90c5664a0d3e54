#pragma once
// The rows of a note's title and keyword lists, as the list exports hand them out.

#include <cstdint>
#include <string>

namespace notecore {

struct TitleListEntry {
    std::int32_t x = 0;  // the four numbers of TITLERECT
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t page = 0;    // from the footer key
    std::int32_t number = 0;  // 1-based among all titles of the file, in key order
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    std::int32_t style = 0;  // TITLESTYLE

    friend bool operator==(const TitleListEntry&, const TitleListEntry&) = default;
};

struct KeywordListEntry {
    std::string keyword;
    std::int32_t length = 0;  // of the text block
    std::int32_t page = 0;    // from the footer key
    std::int32_t number = 0;  // 1-based among all keywords of the file, in key order

    friend bool operator==(const KeywordListEntry&, const KeywordListEntry&) = default;
};

}  // namespace notecore
