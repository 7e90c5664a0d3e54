#pragma once
// Splitters of the library's texts: comma lists, the items of a module block ("<key:value>"
// back to back) and the key and value of one item.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace notecore {

// Every character of delimiters ends a piece (empty pieces included); the rest after the last
// delimiter is a final piece only when it is not empty. No delimiters: no pieces.
// "a,b,,c" -> a, b, "", c; ",a" -> "", a; "a,b," -> a, b.
std::vector<std::string> splitString(std::string_view text, std::string_view delimiters);

// The item splitter of module blocks: cuts at every delimiter and drops the first character of
// each piece (the "<" of an item). Two adjacent delimiters give no piece, "<>" one empty piece.
// "<A:1><B:2>" -> "A:1", "B:2".
std::vector<std::string> splitByString(std::string_view text, std::string_view delimiters);
// The same pieces as views into text, for readers that copy only part of each piece.
std::vector<std::string_view> splitByStringViews(std::string_view text, std::string_view delimiters);

// The first blank-separated word of the text; empty when it holds none.
std::string firstWord(const std::string& text);

// Key and value of one item, split at its first delimiter; without one, both are the item.
std::pair<std::string, std::string> keyValueOf(std::string_view item, std::string_view delimiters);
// The same as views into item.
std::pair<std::string_view, std::string_view> keyValueViewsOf(std::string_view item, std::string_view delimiters);

// keyValueOf into pairs[index]. An index outside pairs writes nothing and logs an error.
void splitKeyValueText(std::string_view item, std::string_view delimiters, std::size_t index,
                       std::vector<std::pair<std::string, std::string>>& pairs);
// The same with the value's leading integer (0 when it has none).
void splitKeyValue(std::string_view item, std::string_view delimiters, std::size_t index,
                   std::vector<std::pair<std::string, int>>& pairs);

}  // namespace notecore
