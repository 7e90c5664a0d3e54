#pragma once
// File-level queries: one value of the FILE_FEATURE block, or how many footer items of one kind
// a file holds. Each binds a data-file handle of its own, reads what it needs and closes
// everything again; nothing is cached and no file is written. The loaders use the counters to
// skip files that hold no item of a kind; a count of 0 or less means none.

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// FILE_RECOGN_LANGUAGE ("none" when the block has none); "none" when the file cannot be bound
// or its FILE_FEATURE read (logged).
std::string fetchFileRecognLanguageFromFeature(std::string path);
// FILE_RECOGN_TYPE (0 when the block has none); -1 on failure.
std::int32_t fetchFileRecognTypeFromFeature(std::string path);
// FINALOPERATION_PAGE (0 when the block has none); 1 on failure.
std::int32_t fetchFinalyOperatePageImpl(std::string path);

// Items whose key begins with "PAGE"; -1 when the file cannot be bound or its footer read.
std::int32_t fetchTotalPageNumOfNoteImpl(std::string path);
// Items whose key begins with "LINKI_" (incoming non-zero) or "LINKO_"; 0 on failure.
std::int32_t countLinkIndexItems(std::string path, std::int32_t incoming);
// Items whose key begins with "KEYWORD_"; -1 on failure.
std::int32_t countKeywordIndexItems(std::string path);
// Items whose key begins with "TITLE_"; 0 on failure.
std::int32_t countTitleIndexItems(std::string path);
// Links of one page: items whose key begins with "LINKI_" or "LINKO_" and the page as four
// zero-padded digits (page 7 counts "LINKO_0007…", not "LINKO_0070…"); 0 on failure.
std::int32_t fetchPageLinkNumImpl(std::string path, std::int32_t page, std::int32_t incoming);
// The page numbers of the PAGE items, ascending (a key without a number after "PAGE" is left
// out); empty on failure. For a mark file: the document pages it holds marks of.
std::vector<std::int32_t> fetchPagesOfMarkImpl(std::string path);

}  // namespace notecore
