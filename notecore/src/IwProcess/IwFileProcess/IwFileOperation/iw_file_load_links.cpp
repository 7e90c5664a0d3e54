// The link loaders: one link of the file or of a page, and every link, of the outgoing
// ("LINKO_") or incoming ("LINKI_") kind.

#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// Loads link records by choosing footer keys of one direction and parsing their blocks. The
// single-link loaders build a candidate list for the file or a page and share loadPickedLink,
// while the list loader parses every candidate. The member functions take the index from their
// object; the free functions take it from the caller, who must pass the index that belongs to
// path.
std::string_view prefixOf(bool incoming) {
    return incoming ? container::kLinkInKeyPrefix : container::kLinkOutKeyPrefix;
}

bool noteFileExists(const std::string& path) {
    if (wfileAccess(path.c_str(), 0) == 0) return true;
    NOTE_LOG(ERROR) << "sFilePath not exist";
    return false;
}

std::int32_t parseLink(IwLinkFeature& link, const ItemList& items, const std::string& path, bool loadBitmap) {
    if (setInfoOfLinkFeature(link, items, path, loadBitmap) == 0) return 0;
    NOTE_LOG(ERROR) << "setInfoOfLinkFeature error";
    return 6;
}

// Entry n of the candidates into link: 0, 4, 6 or the codes of readCandidateBlocks.
std::int32_t loadPickedLink(IwLinkFeature& link, const ItemList& candidates, const std::string& path, std::int32_t n,
                            ParseTiming timing, bool loadBitmap) {
    // An empty list is kept apart from a bad number: 4 means there is no such link at all, 6 that
    // n does not pick one or that its block could not be parsed.
    if (candidates.empty()) {
        NOTE_LOG(ERROR) << "No Link";
        return 4;
    }
    const std::optional<ItemList> picked = pickCandidate(candidates, n, "Link Num incorrect");
    if (!picked) return 6;
    return readCandidateBlocks(path, *picked, timing, [&](const std::string&, const ItemList& items, IwStream&) {
        return parseLink(link, items, path, loadBitmap);
    });
}

}  // namespace

// Does not initialise the object, so fetchIndex depends on what was set up earlier, and path has
// to name the same note. It also differs from the other loaders in passing
// ParseTiming::FileClosedBefore.
std::int32_t IwFileLoad::loadNoteLinkFeatureForUpdate(IwLinkFeature& link, std::string path, std::int32_t n,
                                                      bool incoming, bool loadBitmap) {
    if (!noteFileExists(path)) return 2;
    IwFileIndexModule index;
    if (fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return 3;
    }
    return loadPickedLink(link, annotationCandidates(index, prefixOf(incoming)), path, n, ParseTiming::FileClosedBefore,
                          loadBitmap);
}

// Initialises the object from path first, so it needs no earlier setup, but it replaces the
// object's state. With the page in the prefix, n selects among that page's links.
std::int32_t IwFileLoad::loadPageLinkFeature(IwLinkFeature& link, std::string path, std::int32_t page, std::int32_t n,
                                             bool incoming, bool loadBitmap) {
    if (!init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    IwFileIndexModule index;
    if (fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return 3;
    }
    return loadPickedLink(link, annotationCandidates(index, pagePrefix(prefixOf(incoming), page)), path, n,
                          ParseTiming::FileOpen, loadBitmap);
}

// Reuses an index the caller already has, which avoids fetching it again for each link. The
// offsets in it apply to the file as it was when the index was read.
std::int32_t loadPageLinkFeatureWithIndex(IwLinkFeature& link, const IwFileIndexModule& index, std::string path,
                                          std::int32_t page, std::int32_t n, bool incoming, bool loadBitmap) {
    if (!noteFileExists(path)) return 2;
    return loadPickedLink(link, annotationCandidates(index, pagePrefix(prefixOf(incoming), page)), path, n,
                          ParseTiming::FileOpen, loadBitmap);
}

// Having no links is a success here and leaves the vector as it was, unlike the single-link
// loaders, which return 4.
std::int32_t loadNoteLinkFeatureList(std::vector<IwLinkFeature>& links, const IwFileIndexModule& index,
                                     std::string path, bool incoming) {
    if (!noteFileExists(path)) return 2;
    const ItemList candidates = annotationCandidates(index, prefixOf(incoming));
    if (candidates.empty()) {
        NOTE_LOG(INFO) << "No Link";
        return 0;
    }
    return readCandidateBlocks(path, candidates, ParseTiming::FileOpen,
                               [&](const std::string&, const ItemList& items, IwStream&) {
                                   IwLinkFeature link;
                                   // Bitmaps are always requested for the list; there is no
                                   // parameter to turn them off.
                                   const std::int32_t result = parseLink(link, items, path, true);
                                   // A link that fails to parse is not added and its code is
                                   // returned, but links appended before it remain in the vector.
                                   if (result == 0) links.push_back(copyLinkFeature(link));
                                   return result;
                               });
}

}  // namespace notecore
