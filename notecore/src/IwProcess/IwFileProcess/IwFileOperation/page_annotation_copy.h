#pragma once
// The keywords, titles and links of one page, loaded from a note and appended to a note (the
// same one or another) as the annotations of a copy of the page. Each record gets a data block
// of its text or bitmap (none, offset 0, when it has no data) and a record block; its footer
// key is the source key with the page digits of the copy. Inserting the new keys first moves
// the keys of the destination's pages from the copy's page on one page up, kind by kind, also
// for a kind the copied page has none of, so later pages keep their keys.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_keyword_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_link_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

template <typename Record>
struct KeyedRecords {
    std::vector<std::string> keys;  // the source keys, in the loaders' order
    std::vector<Record> records;
};

struct PageAnnotations {
    KeyedRecords<IwKeywordFeature> keywords;
    KeyedRecords<IwTitleFeature> titles;
    KeyedRecords<IwLinkFeature> linksOut;
    KeyedRecords<IwLinkFeature> linksIn;  // loaded only when asked
};

// The codes a load failure gives, by kind.
struct AnnotationLoadCodes {
    std::int32_t keyword = 51;
    std::int32_t title = 47;
    std::int32_t link = 47;
};

// Loads the page's annotations from the note at path through its footer in memory, titles and
// links with bitmaps, all through one open (none when the page has no annotation). 0, or the
// kind's code after "loadPageKeywordFeature error" / "loadPageTitleFeature error" /
// "loadPageLinkFeature error"; a failed close counts against the kind read last.
std::int32_t loadPageAnnotations(const std::string& path, const IwFileIndexModule& index, int page, bool withIncoming,
                                 const AnnotationLoadCodes& codes, PageAnnotations& annotations);

// Appends the annotations at the stream's position and inserts their keys for destPage into
// the destination's footer, keywords, titles, outgoing links, then incoming links (whose keys
// are always raised, even when none are copied). 0, or 18 after logging; the stream is closed
// after a failed write.
std::int32_t appendPageAnnotations(IwStream& stream, PageAnnotations& annotations, int destPage,
                                   IwFileIndexModule& destination);

}  // namespace notecore
