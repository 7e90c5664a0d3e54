/*
 * Removes listed entries of one page by appending a footer that lacks them. The public functions
 * differ only in the key prefix they pass to eraseEntriesByPage, which reads the index, opens the
 * transaction, updates the dirty item, filters the entries, writes footer and tail, and commits. A
 * return between the open and the commit leaves the undoing to the destructor of
 * AppendTransaction.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_removal.h"

#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/IwFileOperation/append_transaction.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "log/note_log.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace notecore {
namespace {

std::set<int> positionsOf(const std::string& text) {
    std::set<int> positions;
    // atoi gives 0 for text that is not a number, and positions start at 1, so such an element
    // matches nothing: "2,x,2" becomes {0, 2}.
    for (const std::string& element : splitString(text, ",")) positions.insert(std::atoi(element.c_str()));
    return positions;
}

// The footer's items with the listed entries of the page's prefix left out, the others in
// footer order followed by the page's kept entries.
IwFileIndexModule withoutListed(IwFileIndexModule& index, const std::string& pagePrefixText,
                                const std::set<int>& positions) {
    ItemList all;
    index.sortedKeys(all);
    ItemList others;
    ItemList pageEntries;
    for (auto& item : all) (startsWith(item.first, pagePrefixText) ? pageEntries : others).push_back(std::move(item));
    // Puts the page's entries in the order annotationCandidates uses, so a position means the same
    // entry here as in a list made there.
    sortIndexItems(pageEntries);
    // j counts from 0 and positions from 1: with three entries and {2}, the one at j = 1 is
    // dropped and the other two are kept.
    for (std::size_t j = 0; j < pageEntries.size(); ++j)
        if (!positions.contains(int(j) + 1)) others.push_back(std::move(pageEntries[j]));
    IwFileIndexModule kept;
    for (const auto& [key, offset] : others) kept.addItem(key, std::atoi(offset.c_str()));
    return kept;
}

std::int32_t eraseEntriesByPage(DirtyPair dirty, const std::string& path, const std::string& pagePrefixText,
                                const std::string& positions) {
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    IwFileIndexModule index;
    if (load.fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return 14;
    }
    AppendTransaction append(path);
    switch (append.open()) {
    case AppendOpen::Opened:
        break;
    case AppendOpen::OpenFailed:
        return 1;
    case AppendOpen::TailFailed:
        NOTE_LOG(ERROR) << "move2FileTail error";
        return 14;
    }
    // Works on a copy, so that a failure further down leaves the caller's counter as it was.
    std::int32_t dirtyPages = dirty.pages;
    if (index.changeModuleSiteForIndexDirtyPages(dirty.flag, dirtyPages) != 0) {
        NOTE_LOG(ERROR) << "changeModuleSiteForIndexDirtyPages error";
        return 40;
    }
    // Filtering comes after the dirty update, so the new footer is built from the updated index.
    IwFileIndexModule kept = withoutListed(index, pagePrefixText, positionsOf(positions));
    // The footer is the first thing appended, so the old end of the file is its offset, which the
    // tail then records.
    const auto footerAt = std::int32_t(append.startOffset());
    if (!writeIndexToFile(append.stream(), kept, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    if (!writeTailStrToFile(append.stream(), footerAt)) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    if (!append.commit()) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    // Handed back only after the commit, when the new footer is the file's state.
    dirty.pages = dirtyPages;
    return 0;
}

}  // namespace

std::int32_t eraseTitlesByPage(DirtyPair dirty, std::string path, std::int32_t page, std::string positions) {
    return eraseEntriesByPage(dirty, path, pagePrefix("TITLE_", page), positions);
}

std::int32_t eraseLinksByPage(DirtyPair dirty, std::string path, std::int32_t page, std::string positions,
                              std::int32_t incoming) {
    // Any value of incoming other than 1 selects the LINKO_ entries. Page 3 with incoming 1 gives
    // the prefix "LINKI_0003".
    return eraseEntriesByPage(dirty, path, pagePrefix(incoming == 1 ? "LINKI_" : "LINKO_", page), positions);
}

}  // namespace notecore
