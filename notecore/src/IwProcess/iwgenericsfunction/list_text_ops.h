#pragma once
// Small operations on the lists the library keeps: footer items, texts, numbers and strokes.

#include "IwProcess/iwprocessglobal/item_list.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

// Empties output, then appends a copy of every item whose key begins with prefix, in order.
void stringListMoveByPrefix(const ItemList& items, ItemList& output, std::string_view prefix);
// In every key, replaces count characters from position with text (renumbering the page
// digits of footer keys). A key shorter than position is left as it is with an error line.
void replaceInAllStrings(ItemList& items, std::string_view text, std::size_t position, std::size_t count);

bool intVectorContains(const std::vector<std::int32_t>& values, std::int32_t value);
bool stringListContains(const std::vector<std::string>& texts, std::string_view text);
// Removes every element equal to text, keeping the order of the rest; true when one went.
bool stringListRemoveAll(std::vector<std::string>& texts, std::string_view text);

// The stroke's m_controlNums, each followed by ",": "3,17,".
std::string intVectorToText(const TrailContainer& trail);

// For draw version 1 or 3: every stroke gets it and render flag 1; other versions change nothing.
void setTrailsDrawVersion(TrailList& trails, std::int32_t drawVersion);

// The ascending and descending orders of records that begin with an int32 key.
template <typename Record>
concept KeyedRecord = requires(const Record& record) {
    { record.key } -> std::convertible_to<std::int32_t>;
};
template <KeyedRecord Record>
bool recordLessByKey(const Record& first, const Record& second) {
    return first.key < second.key;
}
template <KeyedRecord Record>
bool recordGreaterByKey(const Record& first, const Record& second) {
    return first.key > second.key;
}

}  // namespace notecore
