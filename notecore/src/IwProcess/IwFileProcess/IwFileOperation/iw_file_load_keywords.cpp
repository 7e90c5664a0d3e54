// The keyword loaders of IwFileLoad: one keyword of the file or of a page, every keyword, and
// the note's keyword list. Each entry gets a record of its own, so an entry without text is
// never listed with the text of the one before.

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// Finds keyword blocks through the footer keys that start with this prefix and parses them into
// records. The loaders share one path: gather the candidate keys, narrow them by page or number
// where asked, then hand them to readCandidateBlocks, whose callback fills the record. The two
// single-keyword loaders need an object that is already initialised, the entry list initialises it
// itself, and the feature list works from an index the caller supplies. Results are 0 or an error
// code.
constexpr std::string_view kPrefix = container::kKeywordKeyPrefix;

bool pathExists(const std::string& path) {
    if (wfileAccess(path.c_str(), 0) == 0) return true;
    NOTE_LOG(ERROR) << "notePath not exist";
    return false;
}

// Fills keyword from its block, with the page of its footer key: 0 or 6, logged.
std::int32_t parseKeyword(IwKeywordFeature& keyword, const std::string& key, const ItemList& items,
                          const std::string& path) {
    const std::optional<std::int32_t> page = pageOfAnnotationKey(key, kPrefix);
    if (!page) return 6;
    if (keyword.setInfoOfKeywordFeature(items, path, *page) == 0) return 0;
    NOTE_LOG(ERROR) << "setInfoOfKeywordFeature error";
    return 6;
}

}  // namespace

// The candidates come from this object's footer while the blocks are read from path, so path has
// to name the note the object was initialised with. An object that is not ready gives 30 before
// path is looked at, and a number that pickCandidate rejects gives 6.
std::int32_t IwFileLoad::loadNoteKeywordFeature(IwKeywordFeature& keyword, std::string path, std::int32_t n) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    if (!pathExists(path)) return 2;
    const auto [code, candidates] = footerCandidates(*this, kPrefix, "No Keyword");
    if (code != 0) return code;
    const std::optional<ItemList> picked = pickCandidate(candidates, n, "Keyword Num incorrect");
    if (!picked) return 6;
    return readCandidateBlocks(path, *picked, ParseTiming::FileOpen,
                               [&](const std::string& key, const ItemList& items, IwStream&) {
                                   return parseKeyword(keyword, key, items, path);
                               });
}

// A note without keywords is a normal result here: 0 with nothing added. Records are appended to
// whatever keywords already holds, and those added before a failing block stay there, so a caller
// has to check the code before using the list.
std::int32_t IwFileLoad::loadNoteKeywordFeatureList(std::string path, const IwFileIndexModule& index,
                                                    std::vector<IwKeywordFeature>& keywords) {
    const ItemList candidates = annotationCandidates(index, kPrefix);
    if (candidates.empty()) {
        NOTE_LOG(INFO) << "No Keyword";
        return 0;
    }
    return readCandidateBlocks(path, candidates, ParseTiming::FileOpen,
                               [&](const std::string& key, const ItemList& items, IwStream& stream) {
                                   const std::optional<std::int32_t> page = pageOfAnnotationKey(key, kPrefix);
                                   if (!page) return 6;
                                   IwKeywordFeature keyword;
                                   // The record is built per KEYWORDSITE item, not per block: a
                                   // block without that item adds nothing, and one with two such
                                   // items would add two records.
                                   for (const auto& [itemKey, value] : items) {
                                       if (itemKey != "KEYWORDSITE") continue;
                                       std::int32_t length = 0;
                                       std::string text = "none";
                                       // Site 0 names no text block: the record keeps "none".
                                       const std::int32_t site = streamInt32(value);
                                       // The text is read through the same open stream that
                                       // delivers the blocks. Whatever code the fetch returns,
                                       // such as 11 for a failed allocation or 38 for a failed
                                       // seek, the callback reports it as 17.
                                       if (site != 0 && fetchKeywordBySite(stream, site, length, text) != 0) {
                                           NOTE_LOG(ERROR) << "fetchKeywordBySite error";
                                           return 17;
                                       }
                                       keyword.setInfoOfKeywordFeatureWithText(items, path, *page, length, text);
                                       keywords.push_back(keyword);
                                   }
                                   return 0;
                               });
}

// The count is taken from path before the object is initialised, so a note without keywords ends
// with 5 and leaves the object's state alone. Entries are appended and numbered from 1 in
// candidate order.
std::int32_t IwFileLoad::loadNoteKeywordListImpl(std::string path, std::vector<KeywordListEntry>& entries) {
    if (countKeywordIndexItems(path) <= 0) {
        NOTE_LOG(ERROR) << "no keyword exist";
        return 5;
    }
    if (!init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed";
        return 30;
    }
    if (!pathExists(path)) return 2;
    const auto [code, candidates] = footerCandidates(*this, kPrefix, "No Keyword");
    if (code != 0) return code;
    std::int32_t number = 0;
    return readCandidateBlocks(path, candidates, ParseTiming::FileOpen,
                               [&](const std::string& key, const ItemList& items, IwStream&) {
                                   IwKeywordFeature keyword;
                                   if (const std::int32_t result = parseKeyword(keyword, key, items, path);
                                       result != 0)
                                       return result;
                                   // parseKeyword has already returned 6 for a key without a page,
                                   // so the fallback 0 is not reached here.
                                   const std::int32_t page = pageOfAnnotationKey(key, kPrefix).value_or(0);
                                   entries.push_back({keyword.KEYWORD, keyword.KEYWORDLEN, page, ++number});
                                   return 0;
                               });
}

// The page goes into the key prefix, so n selects among the keywords of that page, not among those
// of the whole note. The callback still parses the key with the plain prefix.
std::int32_t IwFileLoad::loadPageKeywordFeature(IwKeywordFeature& keyword, std::string path, std::int32_t page,
                                                std::int32_t n) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    if (!pathExists(path)) return 2;
    const auto [code, candidates] = footerCandidates(*this, pagePrefix(kPrefix, page), "No Keyword");
    if (code != 0) return code;
    const std::optional<ItemList> picked = pickCandidate(candidates, n, "Keyword Num incorrect");
    if (!picked) return 6;
    return readCandidateBlocks(path, *picked, ParseTiming::FileOpen,
                               [&](const std::string& key, const ItemList& items, IwStream&) {
                                   return parseKeyword(keyword, key, items, path);
                               });
}

}  // namespace notecore
