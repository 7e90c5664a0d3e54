/*
 * Copies the keywords, titles and links of one page in two phases that meet in a PageAnnotations
 * value: loadPageAnnotations fills it from the source note, and appendPageAnnotations writes it
 * out as blocks and footer items. Loading shares one lazily opened stream between the kinds.
 * Appending stores each record's new data offset in the record before turning the record into
 * items, so the loaded values change on the way. The destination's footer is touched in one last
 * step, after every block has been written.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/page_annotation_copy.h"

#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/IwFileOperation/footer_page_keys.h"
#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <cstdio>
#include <span>

namespace notecore {
namespace {

// The note the loaders of one page read through: opened by the first kind with records on the
// page, then read by the later kinds (and their records' data blocks) too.
struct PageNote {
    // Held by reference, so the caller's path must outlive the whole load.
    const std::string& path;
    // Empty until a kind has candidates. If a page has no keywords but two titles and a link, the
    // titles open it and the links reuse it.
    IwStream stream;
};

// The page's records of one kind, found in the footer in memory and read through the page's
// note: 0, 2 when the note does not open, or readCandidateBlocks' codes.
template <typename Record, typename Parse>
std::int32_t loadKind(PageNote& note, const IwFileIndexModule& index, std::string_view prefix, int page,
                      KeyedRecords<Record>& out, Parse parse) {
    // The footer in memory decides whether the file is needed at all: without candidates the
    // function returns before any open.
    const ItemList candidates = annotationCandidates(index, pagePrefix(prefix, page));
    if (candidates.empty()) return 0;
    if (!note.stream) note.stream = openForReading(note.path, log::ErrmsgLabel::Comma);
    if (!note.stream) return 2;
    return readCandidateBlocks(note.stream, candidates, ParseTiming::FileOpen,
                               [&](const std::string& key, const ItemList& items, IwStream& stream) {
                                   // A record is kept only once it has parsed. Its key is pushed
                                   // in the same step, so keys[k] and records[k] belong together,
                                   // which appendKind relies on.
                                   Record record;
                                   if (parse(record, items, stream) != 0) return 6;
                                   out.keys.push_back(key);
                                   out.records.push_back(std::move(record));
                                   return 0;
                               });
}

// Footer items and records hold block positions as 32-bit numbers, so this is meaningful for
// positions below 2 GiB.
std::int32_t streamOffset(IwStream& stream) { return static_cast<std::int32_t>(std::ftell(stream.get())); }

// The data block of the bytes at the stream's position; none for no bytes. Its offset, 0
// without a block, or -1 when the write failed.
std::int32_t appendData(IwStream& stream, std::span<const unsigned char> bytes) {
    // Offset 0 is the mark for no data block: keywordBytes reads a KEYWORDSITE of 0 the same way
    // when a copied record is loaded again.
    if (bytes.empty()) return 0;
    // Taken before the write, which moves the stream on. With the stream at 5000 the block starts
    // at 5000 and that is the value returned.
    const std::int32_t at = streamOffset(stream);
    return writeDataToFile(stream, bytes.data(), bytes.size()) ? at : -1;
}

// Gives the start of the record block through at, which is set even when the write then fails; use
// it only after true.
bool appendRecord(IwStream& stream, ItemList& items, std::int32_t& at) {
    at = streamOffset(stream);
    if (writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) return true;
    NOTE_LOG(ERROR) << "writeModuleItemToFile error";
    return false;
}

// The text to store for a keyword, empty when the record names no block or no positive length, so
// that appendData writes nothing.
std::vector<unsigned char> keywordBytes(const IwKeywordFeature& keyword) {
    if (keyword.KEYWORDSITE == 0 || keyword.KEYWORDLEN <= 0) return {};
    // The text block may hold zero bytes after the text; the copy keeps its length.
    std::vector<unsigned char> bytes(keyword.KEYWORD.begin(), keyword.KEYWORD.end());
    // Only lengthens: KEYWORDLEN 10 with a 6-byte text adds 4 zero bytes, while a text longer than
    // KEYWORDLEN is kept whole.
    if (bytes.size() < static_cast<std::size_t>(keyword.KEYWORDLEN)) bytes.resize(std::size_t(keyword.KEYWORDLEN), 0);
    return bytes;
}

// A view, not a copy: bytes must stay alive and unchanged until the write is done, and length must
// not exceed its size. Without data the view is empty, which becomes offset 0.
std::span<const unsigned char> heldBytes(const std::vector<unsigned char>& bytes, std::uint64_t length, bool has) {
    return has ? std::span<const unsigned char>(bytes.data(), std::size_t(length)) : std::span<const unsigned char>{};
}

// Writes each record (data block, then record block) and gives its new footer item.
template <typename Record, typename Prepare>
std::int32_t appendKind(IwStream& stream, KeyedRecords<Record>& kind, KeyFamily family, int destPage,
                        std::string_view dataFailedText, ItemList& newItems, Prepare prepare) {
    for (std::size_t k = 0; k < kind.records.size(); ++k) {
        ItemList items;
        // prepare writes the data block first because the record's items have to contain that
        // block's offset. It fills items and returns the offset, 0 for no data or a negative
        // number for a failed write.
        const std::int32_t data = prepare(kind.records[k], stream, items);
        if (data < 0) {
            NOTE_LOG(ERROR) << dataFailedText;
            return 18;
        }
        std::int32_t at = 0;
        if (!appendRecord(stream, items, at)) return 18;
        // The footer item points at the record block, not at the data block: a record block
        // starting at 8192 gives the value "8192" under the source key moved to destPage.
        newItems.emplace_back(footerKeyWithPage(kind.keys[k], family, destPage), std::to_string(at));
    }
    return 0;
}

}  // namespace

// Runs the kinds in a fixed order and stops at the first failure, leaving the kinds loaded so far
// in annotations. Pass annotations in empty: records are appended to it, and whether a kind read
// something is judged by its list not being empty.
std::int32_t loadPageAnnotations(const std::string& path, const IwFileIndexModule& index, int page, bool withIncoming,
                                 const AnnotationLoadCodes& codes, PageAnnotations& annotations) {
    struct Kind {
        std::string_view failureLine;
        std::int32_t code;
    };
    const Kind keywords{"loadPageKeywordFeature error", codes.keyword};
    const Kind titles{"loadPageTitleFeature error", codes.title};
    const Kind links{"loadPageLinkFeature error", codes.link};
    PageNote note{path, {}};
    const Kind* readLast = nullptr;  // answers for a failed close, as when each kind closed its own open
    // Judges one kind's result. On failure it closes the shared stream, since the caller returns
    // at once, and the detailed code from loadKind gives way to the kind's own. On success it
    // remembers the kind if it has records: with keywords present and no titles or links, a failed
    // close later returns codes.keyword.
    const auto loaded = [&](const Kind& kind, std::int32_t result, bool readRecords) {
        if (result == 0) {
            if (readRecords) readLast = &kind;
            return true;
        }
        closeOrLog(note.stream);
        NOTE_LOG(ERROR) << kind.failureLine;
        return false;
    };

    std::int32_t result = loadKind(note, index, container::kKeywordKeyPrefix, page, annotations.keywords,
                                   [&](IwKeywordFeature& r, const ItemList& items, IwStream& stream) {
                                       return r.setInfoOfKeywordFeature(items, stream, page);
                                   });
    if (!loaded(keywords, result, !annotations.keywords.records.empty())) return keywords.code;
    result = loadKind(note, index, container::kTitleKeyPrefix, page, annotations.titles,
                      [](IwTitleFeature& r, const ItemList& items, IwStream& stream) {
                          return r.setInfoOfTitleFeature(items, stream, true);
                      });
    if (!loaded(titles, result, !annotations.titles.records.empty())) return titles.code;
    // Both link directions report as the same kind, so a failure in either one returns codes.link.
    const auto loadLinks = [&](std::string_view prefix, KeyedRecords<IwLinkFeature>& out) {
        result = loadKind(note, index, prefix, page, out, [](IwLinkFeature& r, const ItemList& items, IwStream& stream) {
            return setInfoOfLinkFeature(r, items, stream, true);
        });
        return loaded(links, result, !out.records.empty());
    };
    // The incoming links are read only after the outgoing ones succeeded and only when asked for;
    // otherwise linksIn stays as it was passed in.
    if (!loadLinks(container::kLinkOutKeyPrefix, annotations.linksOut) ||
        (withIncoming && !loadLinks(container::kLinkInKeyPrefix, annotations.linksIn)))
        return links.code;
    // With no records read there is no kind to answer for a failed close, so the result is still
    // 0.
    if (closeOrLog(note.stream) || !readLast) return 0;
    NOTE_LOG(ERROR) << readLast->failureLine;
    return readLast->code;
}

// Collects the new footer items of each family in a list of its own and hands them over together
// at the end. A return before that leaves the destination's footer as it was, even though some
// blocks may already have been appended to the stream.
std::int32_t appendPageAnnotations(IwStream& stream, PageAnnotations& annotations, int destPage,
                                   IwFileIndexModule& destination) {
    ItemList keywords, titles, linksOut, linksIn;
    std::int32_t code = appendKind(stream, annotations.keywords, KeyFamily::Keyword, destPage,
                                   "write keyword data into file failed", keywords,
                                   [](IwKeywordFeature& keyword, IwStream& out, ItemList& items) {
                                       // keywordBytes looks at the old KEYWORDSITE, so it has to
                                       // run before the next line replaces that value.
                                       const std::int32_t site = appendData(out, keywordBytes(keyword));
                                       keyword.KEYWORDSITE = site;
                                       keyword.KEYWORDPAGE = 0;
                                       // Must follow the assignments above, because the items are
                                       // made from the record's current fields. A site of -1 gets
                                       // this far too, but appendKind stops before writing such a
                                       // record.
                                       keyword.keywordFeatureToItems(items);
                                       return site;
                                   });
    if (code != 0) return code;
    NOTE_LOG(INFO) << "keyword process";

    code = appendKind(stream, annotations.titles, KeyFamily::Title, destPage, " write title data into file failed",
                      titles, [](IwTitleFeature& title, IwStream& out, ItemList& items) {
                          // The bitmap bytes are written as they were loaded, still compressed.
                          // hasBitmap is asked before TITLEBITMAP takes the new offset.
                          const std::int32_t site = appendData(
                              out, heldBytes(title.m_p_compressTitle, title.m_l_compressTitle, title.hasBitmap()));
                          title.TITLEBITMAP = site;
                          title.titleFeatureToItems(items);
                          return site;
                      });
    if (code != 0) return code;

    // One routine for both directions, which differ only in the key family and the list receiving
    // the items.
    const auto appendLinks = [&](KeyedRecords<IwLinkFeature>& links, KeyFamily family, ItemList& newItems) {
        const std::int32_t result =
            appendKind(stream, links, family, destPage, " write link data into file failed", newItems,
                       [](IwLinkFeature& link, IwStream& out, ItemList& items) {
                           const std::int32_t site = appendData(
                               out, heldBytes(link.m_p_compressLink, link.m_l_compressLink, link.hasBitmap()));
                           link.LINKBITMAP = site;
                           link.linkFeatureToItems(items);
                           return site;
                       });
        if (result != 0) return result;
        for (const auto& [key, offset] : newItems) NOTE_LOG(INFO) << "dstLinkIndexModule.strKey:" << key;
        return 0;
    };
    if ((code = appendLinks(annotations.linksOut, KeyFamily::LinkOut, linksOut)) != 0) return code;
    NOTE_LOG(INFO) << "link process";
    // When incoming links were not loaded this writes nothing and linksIn stays empty, but the
    // family still takes part in the shift below.
    if ((code = appendLinks(annotations.linksIn, KeyFamily::LinkIn, linksIn)) != 0) return code;

    // Every family is shifted, with or without new items, so later pages keep their keys.
    const PageFamilyItems families[] = {{container::kKeywordKeyPrefix, keywords},
                                        {container::kTitleKeyPrefix, titles},
                                        {container::kLinkOutKeyPrefix, linksOut},
                                        {container::kLinkInKeyPrefix, linksIn}};
    destination.addPageFamilyIndexModules(families, destPage);
    return 0;
}

}  // namespace notecore
