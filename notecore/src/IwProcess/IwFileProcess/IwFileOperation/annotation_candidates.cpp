/*
 * Finds the annotation blocks of one kind through the footer index and hands them to a parser.
 * footerCandidates loads the index and keeps the keys with a prefix, pickCandidate can narrow the
 * list to one entry, and readCandidateBlocks reads the block at each offset and calls the parser.
 * Between these steps the offsets travel as decimal text.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"

#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "log/note_log.h"

#include <algorithm>
#include <cctype>

namespace notecore {

ItemList annotationCandidates(const IwFileIndexModule& index, std::string_view prefix) {
    ItemList candidates;
    index.forEachItemWithPrefix(prefix, [&candidates](const IwFileIndexItem& item) {
        candidates.emplace_back(item.key, std::to_string(item.offset));
    });
    // Entry numbers given to pickCandidate count in this order, so the sort decides which entry n
    // means.
    sortIndexItems(candidates);
    return candidates;
}

FooterCandidates footerCandidates(IwFileLoad& load, std::string_view prefix, std::string_view noneText) {
    IwFileIndexModule index;
    if (load.fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return {3, {}};
    }
    FooterCandidates found{0, annotationCandidates(index, prefix)};
    if (!found.candidates.empty()) return found;
    NOTE_LOG(ERROR) << noneText;
    return {4, {}};
}

std::string pagePrefix(std::string_view prefix, std::int32_t page) {
    // The padding keeps pages apart: page 1 gives "TITLE_0001", which does not match page 10's
    // "TITLE_0010", while a bare "TITLE_1" would match "TITLE_10".
    return std::string(prefix) + intToPaddedString(page, NegativeNumber::Keep);
}

std::optional<std::int32_t> pageOfAnnotationKey(std::string_view key, std::string_view kindPrefix) {
    constexpr std::size_t kPageDigits = 4;
    // substr throws for a start beyond the end, so the start is clamped and a short key gives an
    // empty view. Only the length of kindPrefix is used; whether the key begins with it is not
    // checked.
    const std::string_view digits = key.substr(std::min(key.size(), kindPrefix.size()), kPageDigits);
    const bool allDigits = std::all_of(digits.begin(), digits.end(),
                                       [](char character) { return std::isdigit(static_cast<unsigned char>(character)); });
    // The size test is needed as well, because all_of is true for an empty view.
    if (digits.size() == kPageDigits && allDigits) return leadingIntOrZero(digits);
    NOTE_LOG(ERROR) << "page of key error:" << key;
    return std::nullopt;
}

std::optional<ItemList> pickCandidate(const ItemList& candidates, std::int32_t n, std::string_view numIncorrectText) {
    // Testing n < 1 first keeps a negative n from turning into a huge unsigned number. An empty
    // list rejects every n.
    if (n < 1 || static_cast<std::size_t>(n) > candidates.size()) {
        NOTE_LOG(ERROR) << numIncorrectText;
        return std::nullopt;
    }
    return ItemList{candidates[static_cast<std::size_t>(n) - 1]};
}

std::int32_t readCandidateBlocks(const std::string& path, const ItemList& candidates, ParseTiming timing,
                                 const CandidateParser& parse) {
    IwStream stream = openForReading(path, log::ErrmsgLabel::Comma);
    if (!stream) return 2;
    return closeReaderStream(stream, readCandidateBlocks(stream, candidates, timing, parse));
}

std::int32_t readCandidateBlocks(IwStream& stream, const ItemList& candidates, ParseTiming timing,
                                 const CandidateParser& parse) {
    for (const auto& [key, offset] : candidates) {
        ItemList items;
        if (!readModuleItemFromFile(stream, items, atoiLike(offset))) {
            NOTE_LOG(ERROR) << "readModuleItemFromFile error";
            return 6;  // the reader closed the file
        }
        // The stream is closed after the first block, so this timing fits a one-entry list such as
        // pickCandidate returns.
        if (timing == ParseTiming::FileClosedBefore && !closeOrLog(stream)) return 25;
        if (const std::int32_t result = parse(key, items, stream)) return result;
    }
    return 0;
}

}  // namespace notecore
