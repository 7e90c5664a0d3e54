#pragma once
// The items of TITLE, KEYWORD and LINK blocks and the footer keys that name them, for tests:
//
//     auto title = titleItems();
//     setItem(title, "TITLERECT", "10,20,30,40");
//     const auto site = file.titleBlock(title, bitmapBytes);       // TITLEBITMAP set to the bitmap
//     footerItems.emplace_back(titleKey(3, 50, 10, 40, 30), site); // "TITLE_0003005000100040" ...
//
// Every list starts at the values a new record writes; tests change them item by item. The
// helpers check nothing and share no code with notecore.

#include "note_fixture/note_file_builder.h"

#include <string>
#include <string_view>
#include <vector>

namespace iw::test {

using TextItems = NoteFileBuilder::TextItems;

// The seven TITLE items in block order.
TextItems titleItems();
// The seven KEYWORD items in block order.
TextItems keywordItems();
// The LINK items in block order: the sixteen of every link block, then ANTI "1", BOLD "1" and
// ITALIC "0" unless withFontFlags is false.
TextItems linkItems(bool withFontFlags = true);
// Sets the value of the first item with the key, or appends the item when there is none.
void setItem(TextItems& items, std::string_view key, std::string value);

// Footer keys: the prefix, the page as 4 zero-padded digits, then each field as 4 digits.
std::string titleKey(int page, int y, int x, int height, int width);
std::string keywordKey(int page, int y);
std::string linkOutKey(int page, int y, int x, int height, int width);
// "LINKI_" + page digits + the producer's position characters as given.
std::string linkInKey(int page, std::string_view position);

// Standard Base64 ("=" padded) of the bytes.
std::string base64Text(std::string_view bytes);
// The EXTERNALLINKINFO text: entries joined by "|", the fields of each Base64-coded and joined
// by ",".
std::string externalLinkInfoText(const std::vector<std::vector<std::string>>& entries);

}  // namespace iw::test
