#pragma once
// The order in which footer items are written: PAGE items by page number, then TITLE_,
// KEYWORD_, LINKO_, LINKI_ and all other keys, each of these groups by key bytes. A "PAGE" key
// without a page number in int range belongs to the other keys.

#include "IwProcess/iwprocessglobal/item_list.h"

#include <string_view>

namespace notecore {

// Where a key falls in footer order apart from its bytes: its group and, for PAGE keys, the page
// number. Worked out once per item, it spares the sorts re-reading each key at every comparison.
struct FooterRank {
    int group = 0;
    int page = 0;  // PAGE group only
};

FooterRank footerRankOf(std::string_view key);

// footerKeyLess of two keys whose ranks are already known.
bool footerRankedLess(const FooterRank& firstRank, std::string_view first, const FooterRank& secondRank,
                      std::string_view second);

// True when the item with key first is written before the item with key second.
bool footerKeyLess(std::string_view first, std::string_view second);

// Sorts the items in place by their keys in footer order; items of equal rank keep their order.
void sortIndexItems(ItemList& items);

}  // namespace notecore
