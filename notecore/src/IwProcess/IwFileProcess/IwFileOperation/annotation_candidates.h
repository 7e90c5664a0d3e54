#pragma once
// The steps the title, keyword and link loaders share: the footer items of one kind in key
// order (page by page, then by the position fields of the key), the page a key names, the pick
// of entry n, and the read of each picked block through one open file.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwprocessglobal/item_list.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace notecore {

// The items whose key begins with prefix, as (key, offset in decimal), in key order.
ItemList annotationCandidates(const IwFileIndexModule& index, std::string_view prefix);

class IwFileLoad;

// The footer read through load, then its candidates of prefix: 0; 3 footer not read ("fetchIndex
// error"); 4 no candidate (noneText).
struct FooterCandidates {
    std::int32_t code = 0;
    ItemList candidates;
};
FooterCandidates footerCandidates(IwFileLoad& load, std::string_view prefix, std::string_view noneText);

// The prefix followed by the page as 4 zero-padded digits (a negative page keeps its sign).
std::string pagePrefix(std::string_view prefix, std::int32_t page);

// The page number in the four characters after kindPrefix; none, logged, when they are not
// four digits.
std::optional<std::int32_t> pageOfAnnotationKey(std::string_view key, std::string_view kindPrefix);

// Entry n (from 1) of the candidates as a one-item list; none, after numIncorrectText, when n
// is outside 1 to the count.
std::optional<ItemList> pickCandidate(const ItemList& candidates, std::int32_t n, std::string_view numIncorrectText);

enum class ParseTiming {
    FileOpen,           // the parser runs with the loader's file still open
    FileClosedBefore,   // closed after the block was read, for one candidate (the parser opens its own)
};

// Called with each picked block's key and items and the open stream (empty when closed before
// parsing); gives 0 to go on, or the loader's code (its failure logged).
using CandidateParser = std::function<std::int32_t(const std::string& key, const ItemList& items, IwStream& stream)>;

// Opens path, reads the block of each candidate in order and hands it to parse, stopping at the
// first failure; closes the file on every path. 0; 2 open failed, 6 a block not read, the
// parser's code, 25 a close failed.
std::int32_t readCandidateBlocks(const std::string& path, const ItemList& candidates, ParseTiming timing,
                                 const CandidateParser& parse);
// The same through the caller's open stream, which the caller closes (already closed after 6,
// or after the read with FileClosedBefore). 0; 6, the parser's code, 25 that close failed.
std::int32_t readCandidateBlocks(IwStream& stream, const ItemList& candidates, ParseTiming timing,
                                 const CandidateParser& parse);

}  // namespace notecore
