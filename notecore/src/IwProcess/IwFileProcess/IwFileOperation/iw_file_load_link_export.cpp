// The link readers for an export of selected pages: the external links of the pages' and their
// outgoing links, with destinations turned into positions within the selection. Page index and
// destination index are 0-based positions in the requested page list; sequence numbers and the
// position on a page count from 1.

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {
namespace {

// Turns the links of selected pages into records whose destinations can be resolved within the
// selection. Both readers initialise the object and collect an id for each requested page before
// they look at a link, because a link may point to a page later in the list. External links come
// from a text split on "|" and ",", outgoing links from footer keys and their blocks. A link whose
// page id is not in the selection is dropped without failing the export.
constexpr std::size_t kExternalLinkFields = 9;

// The page's id for matching link destinations; "" when the page has none.
std::string pageIdOrEmpty(const IwPageFeature& page, std::int32_t pageNumber) {
    if (page.m_pageid != "none") return page.m_pageid;
    NOTE_LOG(WARNING) << "sPageId not set " << pageNumber;
    return "";
}

// The name has to match a whole entry of the comma-separated sequence: "MAINLAYER,BGLAYER" gives
// true, "MAINLAYER,LAYER1" gives false.
bool drawsBackground(const std::string& layerSequence) {
    if (layerSequence == "none") return false;
    const std::vector<std::string> layers = splitString(layerSequence, ",");
    return std::find(layers.begin(), layers.end(), "BGLAYER") != layers.end();
}

// One entry of an EXTERNALLINKINFO text; none, logged, when it has fewer than nine fields or
// points at a page id outside the selection.
std::optional<IwExternalLinkInfo> externalLinkOf(const std::string& entry, const Base64Decoder& codec,
                                                 int pageIndex, const std::vector<std::string>& pageIds) {
    std::vector<std::string> fields = splitString(entry, ",");
    if (fields.size() < kExternalLinkFields) {
        NOTE_LOG(ERROR) << "wrong sExternalLinkInfo";
        return std::nullopt;
    }
    // Decoding comes after the split because a decoded link text may itself contain commas, which
    // would shift the fields; the Base64 alphabet has none.
    for (std::string& field : fields) field = base64Decode(codec, field);
    IwExternalLinkInfo link;
    link.page = atoiLike(fields[0]);
    link.pageId = fields[1];
    link.objPage = atoiLike(fields[2]);
    link.x = atoiLike(fields[3]);
    link.y = atoiLike(fields[4]);
    link.width = atoiLike(fields[5]);
    link.height = atoiLike(fields[6]);
    link.linkType = atoiLike(fields[7]);
    link.linkText = fields[8];
    link.pageIndex = pageIndex;
    // Type 0 is resolved by page id: with pageIds {"A", "B"} and pageId "B" the index is 1, and an
    // unknown id gives a negative index. Other types keep the stored objPage, which must not be
    // negative either or the entry is dropped below.
    link.destinationIndex = link.linkType != 0 ? link.objPage : indexOfString(pageIds, link.pageId);
    if (link.destinationIndex < 0) return std::nullopt;  // its page is not exported
    return link;
}

// The four page characters of a LINKO_ key.
std::string_view pageCharactersOf(const std::string& key) {
    // The start is capped at the key's size because substr throws when it begins past the end; a
    // key that is too short gives an empty view instead.
    return std::string_view(key).substr(std::min(key.size(), container::kLinkOutKeyPrefix.size()), 4);
}

// The 1-based position of key among the outgoing links of its page, in footer order; 0 when
// it is not there.
std::int32_t positionOnPage(const ItemList& allLinks, const std::string& key) {
    // Keys of other pages are passed over without counting. For footer keys with the pages 0002,
    // 0003, 0002, the third key gets position 2.
    std::int32_t position = 0;
    for (const auto& [linkKey, offset] : allLinks) {
        if (pageCharactersOf(linkKey) != pageCharactersOf(key)) continue;
        ++position;
        if (linkKey == key) return position;
    }
    return 0;
}

}  // namespace

std::int32_t IwFileLoad::getExternalLinkInfoForExportImpl(std::string path, const std::vector<std::int32_t>& pages,
                                                          std::vector<IwExternalLinkInfo>& links) {
    if (!init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    std::vector<std::string> pageIds;
    std::vector<bool> withBackground;
    for (const std::int32_t pageNumber : pages) {
        IwPageFeature page;
        if (fetchPageFeature(page, pageNumber, PageFeatureMask::only({PageMaskEntry::LayerSeq, PageMaskEntry::PageId})) !=
            0) {
            NOTE_LOG(ERROR) << "fetchPageFeature error " << pageNumber;
            return 17;
        }
        withBackground.push_back(drawsBackground(page.m_layerseq));
        // An id is added even when it is empty, so pageIds stays parallel to pages. Skipping a
        // page without an id would shift the destination index of each page after it.
        pageIds.push_back(pageIdOrEmpty(page, pageNumber));
    }
    const Base64Decoder codec;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        // A page that does not draw its background contributes no external links, but its id was
        // collected above, so links from other pages can still lead to it.
        if (!withBackground[at]) continue;
        const int pageIndex = indexOfInt(pages, pages[at]);
        for (const std::string& entry : splitString(getExternalLinkInfoImpl(path, pages[at]), "|"))
            if (std::optional<IwExternalLinkInfo> link = externalLinkOf(entry, codec, pageIndex, pageIds))
                links.push_back(std::move(*link));
    }
    return 0;
}

std::int32_t IwFileLoad::loadNoteLinkOListForExportImpl(std::string path, const std::vector<std::int32_t>& pages,
                                                        std::vector<IwLinkExportInfo>& links) {
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "notePath not exist";
        return 2;
    }
    if (countLinkIndexItems(path, 0) <= 0) {
        NOTE_LOG(ERROR) << "no linko exist";
        return 5;
    }
    if (!init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed";
        return 30;
    }
    IwFileFeature feature;
    if (fetchFileFeature(feature) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature error";
        return 13;
    }
    // The note's own id is needed to tell links within this note from links to other files, so the
    // export cannot go on without it.
    if (feature.FILE_ID == "none") {
        NOTE_LOG(ERROR) << "fileid not set, error";
        return 17;
    }
    std::vector<std::string> pageIds;
    for (const std::int32_t pageNumber : pages) {
        IwPageFeature page;
        if (fetchPageFeature(page, pageNumber, PageFeatureMask::only({PageMaskEntry::PageId})) != 0) {
            NOTE_LOG(ERROR) << "fetchPageFeature error " << pageNumber;
            return 13;
        }
        pageIds.push_back(pageIdOrEmpty(page, pageNumber));
    }
    IwFileIndexModule index;
    if (fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return 3;
    }
    ItemList allLinks;
    ItemList exported;
    // allLinks keeps the outgoing links of the whole note in footer order and serves for counting
    // positions. exported holds the subset on requested pages, and sorting it later leaves
    // allLinks and those positions untouched.
    for (const IwFileIndexItem& item : index.items()) {
        if (!item.key.starts_with(container::kLinkOutKeyPrefix)) continue;
        allLinks.emplace_back(item.key, std::to_string(item.offset));
        const std::optional<std::int32_t> page = pageOfAnnotationKey(item.key, container::kLinkOutKeyPrefix);
        if (page && indexOfInt(pages, *page) >= 0) exported.push_back(allLinks.back());
    }
    if (exported.empty()) {
        NOTE_LOG(ERROR) << "No LinkO";
        return 4;
    }
    sortIndexItems(exported);

    std::int32_t sequence = 0;
    return readCandidateBlocks(path, exported, ParseTiming::FileOpen, [&](const std::string& key, const ItemList& items,
                                                                          IwStream&) {
        IwLinkFeature link;
        // The last argument is false because the export records carry no bitmap.
        if (setInfoOfLinkFeature(link, items, this->path(), false) != 0) {
            NOTE_LOG(ERROR) << "setInfoOfLinkFeature error";
            return 6;
        }
        // Returning 0 passes over a link of another type without reporting an error; the same is
        // done for a malformed rectangle and for a destination outside the selection.
        if (link.LINKTYPE != 0 && link.LINKTYPE != 4) {
            NOTE_LOG(INFO) << "neither internal link nor web link";
            return 0;
        }
        const std::vector<std::string> rect = splitString(link.LINKRECT, ",");
        if (rect.size() < 4) {
            NOTE_LOG(ERROR) << "wrong LINKRECT " << key;
            return 0;
        }
        IwLinkExportInfo record;
        // OBJPAGE stands for web links and for links into other files. A type 0 link whose file id
        // is this note's gets the 0-based position of its page id instead: with pages 4 and 9
        // requested, a link to page 9 gets 1, whatever OBJPAGE says.
        record.destPageNum = static_cast<std::int32_t>(link.OBJPAGE);
        if (link.LINKTYPE == 0 && link.LINKFILEID == feature.FILE_ID) {
            record.destPageNum = indexOfString(pageIds, link.PAGEID);
            if (record.destPageNum < 0) return 0;  // its page is not exported
        }
        record.x = atoiLike(rect[0]);
        record.y = atoiLike(rect[1]);
        record.width = atoiLike(rect[2]);
        record.height = atoiLike(rect[3]);
        record.page = pageOfAnnotationKey(key, container::kLinkOutKeyPrefix).value_or(0);
        // The number is taken after the filters, so skipped links leave no gaps. If the second of
        // three links on a page is skipped, the third gets ordinal 2 but linkNumber 3, because
        // positionOnPage counts all outgoing links of the page.
        record.ordinal = ++sequence;
        record.pagePosition = indexOfInt(pages, record.page);
        record.linkNumber = positionOnPage(allLinks, key);
        record.style = link.LINKSTYLE;
        record.inOut = link.LINKINOUT;
        record.type = link.LINKTYPE;
        record.linkTimestamp = link.LINKTIMESTAMP;
        record.filePath = link.decodedField(link.LINKFILE);
        record.fileId = link.LINKFILEID;
        record.pageId = link.PAGEID;
        record.fontSize = link.FONTSIZE;
        record.fontPath = link.decodedField(link.FONTPATH);
        record.fullText = link.decodedField(link.FULLTEXT);
        record.showText = link.decodedField(link.SHOWTEXT);
        links.push_back(std::move(record));
        return 0;
    });
}

}  // namespace notecore
