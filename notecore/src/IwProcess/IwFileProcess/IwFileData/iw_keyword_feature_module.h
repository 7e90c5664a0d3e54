#pragma once
// A keyword of a note or mark page in memory: its KEYWORD block and the text of the text block
// it names. The block's own KEYWORD and KEYWORDLEN values are written but never read back: the
// text and its length come from the text block. docs/notecore-annotations.md describes the blocks.

#include "IwProcess/iwprocessglobal/block_source.h"
#include "IwProcess/iwprocessglobal/item_list.h"

#include <cstdint>
#include <string>

namespace notecore {

struct IwKeywordFeature {
    std::int32_t KEYWORDPAGE = 0;
    std::int32_t KEYWORDSEQNO = 0;
    std::string KEYWORDRECT = "none";     // "x,y,width,height"
    std::string KEYWORDRECTORI = "none";  // "x,y,width,height"
    std::int32_t KEYWORDSITE = 0;         // offset of the text block; 0 = none
    std::int32_t KEYWORDLEN = 0;          // the text block's length
    std::string KEYWORD = "none";         // the text up to its first zero byte

    // Sets the text offset when site is above 0.
    void setSite(std::int32_t site);
    // Replaces items with the seven KEYWORD items in block order.
    void keywordFeatureToItems(ItemList& items) const;
    // Takes over the KEYWORD items, the page from the argument (callers pass the page of the
    // block's footer key), and reads the text block from the note when KEYWORDSITE is not 0.
    // 0; 1, 11, 17, 25 or 38 after logging, the fields set before the failure kept.
    std::int32_t setInfoOfKeywordFeature(const ItemList& items, const BlockSource& note, std::int32_t page);
    // The same with the text and its length given instead of read; opens nothing. Always 0.
    std::int32_t setInfoOfKeywordFeatureWithText(const ItemList& items, std::string path, std::int32_t page,
                                                 std::int32_t length, std::string text);

private:
    // The keys both parsers take over; true for KEYWORDSITE, which the caller then acts on.
    bool applyItem(const std::string& key, const std::string& value, std::int32_t page);
};

}  // namespace notecore
