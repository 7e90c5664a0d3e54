// The title loaders of IwFileLoad: one title of the file or of a page, every title, and the
// note's title list.

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// Collects the footer entries whose keys start with the title prefix, reads their blocks and
// parses each into a title feature or a list row. The single-title loaders pick one candidate by
// n, the list loaders walk them all, and readCandidateBlocks hands each block to a callback that
// answers 0 or 6. Only the title list loader binds the handle itself; for the other member loaders
// it must already be bound to the file that path names, because candidates come from the handle
// and blocks from path.
constexpr std::string_view kPrefix = container::kTitleKeyPrefix;

bool pathExists(const std::string& path) {
    if (wfileAccess(path.c_str(), 0) == 0) return true;
    NOTE_LOG(ERROR) << "notePath not exist";
    return false;
}

// Reduces each parse failure to 6, the same code the loaders give for a bad title number, so only
// the log separates the two.
std::int32_t parseTitle(IwTitleFeature& title, const ItemList& items, const std::string& path, bool loadBitmap) {
    if (title.setInfoOfTitleFeature(items, path, loadBitmap) == 0) return 0;
    NOTE_LOG(ERROR) << "setInfoOfTitleFeature error";
    return 6;
}

// The title's list row; none, logged, when its key names no page or TITLERECT has fewer than
// four parts.
std::optional<TitleListEntry> listEntryOf(const std::string& key, const IwTitleFeature& title, std::int32_t number) {
    const std::optional<std::int32_t> page = pageOfAnnotationKey(key, kPrefix);
    // TITLERECT is text with commas between its numbers. The first four parts go into the row in
    // stored order and further ones are ignored: "10,20,300,40" gives 10, 20, 300 and 40.
    const std::vector<std::string> parts = splitString(title.TITLERECT, ",");
    if (!page) return std::nullopt;
    if (parts.size() < 4) {
        NOTE_LOG(ERROR) << "TITLERECT error:" << title.TITLERECT;
        return std::nullopt;
    }
    return TitleListEntry{atoiLike(parts[0]), atoiLike(parts[1]), atoiLike(parts[2]), atoiLike(parts[3]), *page,
                          number,             0,                  0,                  title.TITLESTYLE};
}

}  // namespace

// Here n selects among the titles of the whole file, while loadPageTitleFeature counts within one
// page. The title is filled in place by the parse, so its content should be used only when the
// result is 0.
std::int32_t IwFileLoad::loadNoteTitleFeature(IwTitleFeature& title, std::string path, std::int32_t n,
                                              bool loadBitmap) {
    if (!pathExists(path)) return 2;
    const auto [code, candidates] = footerCandidates(*this, kPrefix, "No Title");
    if (code != 0) return code;
    const std::optional<ItemList> picked = pickCandidate(candidates, n, "Title Num incorrect");
    if (!picked) return 6;
    return readCandidateBlocks(path, *picked, ParseTiming::FileClosedBefore,
                               [&](const std::string&, const ItemList& items, IwStream&) {
                                   return parseTitle(title, items, path, loadBitmap);
                               });
}

// Works from an index the caller has read, which must belong to the file at path. A note without
// titles is a success here, with the vector left as it was.
std::int32_t loadNoteTitleFeatureList(std::vector<IwTitleFeature>& titles, const IwFileIndexModule& index,
                                      std::string path) {
    if (!pathExists(path)) return 2;
    const ItemList candidates = annotationCandidates(index, kPrefix);
    if (candidates.empty()) {
        NOTE_LOG(INFO) << "No Title";
        return 0;
    }
    return readCandidateBlocks(path, candidates, ParseTiming::FileOpen,
                               [&](const std::string&, const ItemList& items, IwStream&) {
                                   IwTitleFeature title;
                                   const std::int32_t result = parseTitle(title, items, path, true);
                                   // Appends without clearing, and only after a good parse. Titles
                                   // added before a failing one stay in the vector even though an
                                   // error is returned.
                                   if (result == 0) titles.push_back(copyTitleFeature(title));
                                   return result;
                               });
}

std::int32_t IwFileLoad::loadNoteTitleListImpl(std::string path, std::vector<TitleListEntry>& entries) {
    // Counting comes first and works from the path alone, before the handle is bound. A count of 0
    // or less ends with 5, so a note without titles is an error here, unlike in
    // loadNoteTitleFeatureList.
    if (countTitleIndexItems(path) <= 0) {
        NOTE_LOG(ERROR) << "no title exist";
        return 5;
    }
    // The path is passed as a copy because the check and the block reads below still need it.
    if (!init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed";
        return 30;
    }
    if (!pathExists(path)) return 2;
    const auto [code, candidates] = footerCandidates(*this, kPrefix, "No Title");
    if (code != 0) return code;
    // Lives outside the callback, which captures it by reference, so numbering runs on across
    // pages: the first title parsed gets 1, the next 2, whatever page each is on.
    std::int32_t number = 0;
    return readCandidateBlocks(path, candidates, ParseTiming::FileOpen,
                               [&](const std::string& key, const ItemList& items, IwStream&) {
                                   // A fresh feature for each block keeps fields of one title from
                                   // showing up in the next. The bitmap is not loaded, as a row
                                   // needs only the rectangle and style.
                                   IwTitleFeature title;
                                   if (const std::int32_t result = parseTitle(title, items, path, false); result != 0)
                                       return result;
                                   const std::optional<TitleListEntry> entry = listEntryOf(key, title, ++number);
                                   if (!entry) return 6;
                                   entries.push_back(*entry);
                                   return 0;
                               });
}

std::int32_t IwFileLoad::loadPageTitleFeature(IwTitleFeature& title, std::string path, std::int32_t page,
                                              std::int32_t n, bool loadBitmap) {
    if (!pathExists(path)) return 2;
    // The page number is built into the key prefix, so the candidates are this page's titles alone
    // and n counts among them.
    const auto [code, candidates] = footerCandidates(*this, pagePrefix(kPrefix, page), "No Title");
    if (code != 0) return code;
    const std::optional<ItemList> picked = pickCandidate(candidates, n, "Title Num incorrect");
    if (!picked) return 6;
    return readCandidateBlocks(path, *picked, ParseTiming::FileOpen,
                               [&](const std::string&, const ItemList& items, IwStream&) {
                                   return parseTitle(title, items, path, loadBitmap);
                               });
}

}  // namespace notecore
