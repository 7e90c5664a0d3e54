#pragma once
// File-level counts of the footer's title, keyword and link items. Each binds a data-file
// handle of its own, reads the footer and closes everything again; the loaders use them to skip
// files that hold no item of a kind.

#include <cstdint>
#include <string>

namespace notecore {

// Items whose key begins with "LINKI_" (incoming non-zero) or "LINKO_"; 0 when the file cannot
// be bound or its footer read (logged).
std::int32_t countLinkIndexItems(std::string path, std::int32_t incoming);
// Items whose key begins with "KEYWORD_"; -1 when the file cannot be bound or its footer read.
std::int32_t countKeywordIndexItems(std::string path);
// Items whose key begins with "TITLE_"; 0 when the file cannot be bound or its footer read.
std::int32_t countTitleIndexItems(std::string path);

}  // namespace notecore
