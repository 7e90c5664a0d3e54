#pragma once
// The text of module blocks: "<key:value>" items back to back.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwprocessglobal/item_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace notecore {

// True when the item can be written so that it reads back as itself: the key holds neither
// ':' nor '>', the value no '>'.
bool isWritableItem(std::string_view key, std::string_view value);

// The module text of the items in list order; none, after logging "module item format error"
// with the key, when an item cannot be written.
std::optional<std::string> buildModuleText(const ItemList& items);
// The same for a footer index, each offset as its decimal text.
std::optional<std::string> buildModuleText(const IwFileIndexModule& index);

// The items of a payload: it must start with '<' and end with '>'; it is cut at every '>',
// the byte after each '>' dropped; each piece is split at its first ':' (a piece without one
// is both key and value). None for a payload that breaks the first rule.
std::optional<ItemList> parseModuleText(std::string_view payload);

}  // namespace notecore
