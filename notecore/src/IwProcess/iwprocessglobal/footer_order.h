#pragma once
// The order in which footer items are written: PAGE items by page number, then TITLE_,
// KEYWORD_, LINKO_, LINKI_ and all other keys, each of these groups by key bytes. A "PAGE" key
// without a page number in int range belongs to the other keys.

#include "IwProcess/iwprocessglobal/item_list.h"

#include <string_view>

namespace notecore {

// True when the item with key first is written before the item with key second.
bool footerKeyLess(std::string_view first, std::string_view second);

// Sorts the items in place by their keys in footer order; items of equal rank keep their order.
void sortIndexItems(ItemList& items);

}  // namespace notecore
