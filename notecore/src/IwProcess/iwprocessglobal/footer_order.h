#pragma once
// The order in which footer items are written: PAGE items by page number, then TITLE_,
// KEYWORD_, LINKO_, LINKI_ and all other keys, each of these groups by key bytes. A "PAGE" key
// without a page number in int range belongs to the other keys.

#include "IwProcess/iwprocessglobal/item_list.h"

#include <optional>
#include <string_view>

namespace notecore {

// The groups in writing order.
enum class FooterGroup { Page, Title, Keyword, LinkOut, LinkIn, Other };

// Where a key falls in footer order apart from its bytes: its group and, for PAGE keys, the page
// number. Worked out once per item, it spares the sorts re-reading each key at every comparison.
struct FooterRank {
    FooterGroup group = FooterGroup::Page;
    int page = 0;  // PAGE group only

    friend bool operator==(const FooterRank&, const FooterRank&) = default;
};

FooterRank footerRankOf(std::string_view key);

// The group every key beginning with prefix belongs to, when there is one and it orders its keys
// by bytes (TITLE_, KEYWORD_, LINKO_, LINKI_): in an ordered footer such keys stand together.
std::optional<FooterGroup> byteOrderedGroupOfPrefix(std::string_view prefix);

// footerKeyLess of two keys whose ranks are already known.
inline bool footerRankedLess(const FooterRank& firstRank, std::string_view first, const FooterRank& secondRank,
                             std::string_view second) {
    if (firstRank.group != secondRank.group) return firstRank.group < secondRank.group;
    if (firstRank.group == FooterGroup::Page) return firstRank.page < secondRank.page;
    return first < second;  // char_traits<char> compares bytes as unsigned
}

// True when the item with key first is written before the item with key second.
bool footerKeyLess(std::string_view first, std::string_view second);

// Sorts the items in place by their keys in footer order; items of equal rank keep their order.
void sortIndexItems(ItemList& items);

}  // namespace notecore
