// The navigation exports of the note viewer: titles, keywords, the links of a page, external
// links, the links of pages chosen for an export, and the pages with five-star marks. Every
// text handed out is a fresh malloc'd copy; an empty or failed list is (null, 0).

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/IwFileProcess/iwdatafile/update_check.h"
#include "IwProcess/inkwardenapi/link_destination.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "adapter/wfile.h"
#include "log/note_clock.h"
#include "log/note_log.h"
#include "morvo_iw/c_results.h"
#include "morvo_iw/export_frame.h"
#include "morvo_iw/orientation_list.h"
#include "notecore/notecore.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

using notecore::argumentText;
using notecore::ExportCall;
using notecore::ExportKind;
using notecore::ExportLines;
using notecore::mallocItems;
using notecore::mallocText;
using notecore::runExport;

namespace {

// externalLinksOf reads fields 0 to 8 by index, so an entry needs at least this many. Further
// fields are ignored.
constexpr std::size_t kExternalLinkFields = 9;

// Takes the pointer by reference and clears it, so releasing the same field twice does no harm.
void freeText(char*& text) {
    std::free(text);
    text = nullptr;
}

// The release functions free the texts that the matching fill function allocates with mallocText.
// A new text field in a fill needs its line here too, or it leaks when the item is given up.
void releaseKeyword(CKeyword& item) { freeText(item.keyword); }

void releaseExternalLink(ExternalLink& item) {
    freeText(item.destPageId);
    freeText(item.url);
}

// Serves both pageLinkRecord, when a copy fails halfway, and the list of
// loadNoteLinkOListForExport. Fields that are still null are fine, since free does nothing with
// null.
void releaseLink(CLinkInfo& item) {
    freeText(item.linkTimestamp);
    freeText(item.filePath);
    freeText(item.fileId);
    freeText(item.pageId);
    freeText(item.fontPath);
    freeText(item.fullText);
    freeText(item.showText);
}

// Builds the C list of an export from a vector. The caller names List and Item, the rest is
// deduced: fill writes one item from one source, and release frees what fill allocated for an
// item.
template <typename List, typename Item, typename Source, typename Fill, typename Release>
List listOf(const std::vector<Source>& sources, Fill fill, Release release) {
    List list{};
    list.items = mallocItems<Item>(sources, fill, release);
    // The count follows the pointer, so a list without items never carries a count above 0 and
    // callers can walk it by count alone.
    list.count = list.items != nullptr ? static_cast<std::int32_t>(sources.size()) : 0;
    return list;
}

// The items of an EXTERNALLINKINFO text in stored order; none when one has fewer than nine
// fields, which discards the whole page.
std::optional<std::vector<notecore::IwExternalLinkInfo>> externalLinksOf(const std::string& text) {
    const notecore::Base64Decoder codec;
    std::vector<notecore::IwExternalLinkInfo> links;
    // Entries are separated by "|" and fields by ",", and each field is base64 text. Neither
    // separator is in the base64 alphabet, so the text must be split first and decoded afterwards;
    // a decoded field may well contain a comma.
    for (const std::string& entry : notecore::splitString(text, "|")) {
        std::vector<std::string> fields = notecore::splitString(entry, ",");
        // No value means a malformed text, which differs from an empty vector, a page without
        // links. Links already gathered from earlier entries are dropped with the return.
        if (fields.size() < kExternalLinkFields) {
            NOTE_LOG(ERROR) << "wrong sExternalLinkInfo";
            return std::nullopt;
        }
        // Number fields are encoded as well and must be decoded before atoiLike: "MTI=" becomes
        // "12" and then 12.
        for (std::string& field : fields) field = notecore::base64Decode(codec, field);
        notecore::IwExternalLinkInfo link;
        link.page = notecore::atoiLike(fields[0]);
        link.pageId = fields[1];
        link.objPage = notecore::atoiLike(fields[2]);
        link.x = notecore::atoiLike(fields[3]);
        link.y = notecore::atoiLike(fields[4]);
        link.width = notecore::atoiLike(fields[5]);
        link.height = notecore::atoiLike(fields[6]);
        link.linkType = notecore::atoiLike(fields[7]);
        link.linkText = fields[8];
        links.push_back(std::move(link));
    }
    return links;
}

// index and objPage: the export's positions; 0 for a single page.
ExternalLinkList externalLinkList(const std::vector<notecore::IwExternalLinkInfo>& links, bool withPositions,
                                  const char* exportName) {
    return listOf<ExternalLinkList, ExternalLink>(
        links,
        [&](ExternalLink& item, const notecore::IwExternalLinkInfo& link) {
            NOTE_LOG(INFO) << exportName << " type:" << link.linkType;
            item.pageNum = link.page;
            // Both texts are fresh copies, so the list does not depend on the links vector after
            // the export returns. releaseExternalLink is their counterpart.
            item.destPageId = mallocText(link.pageId);
            item.destPageNum = link.objPage;
            item.x = link.x;
            item.y = link.y;
            item.width = link.width;
            item.height = link.height;
            item.type = link.linkType;
            item.url = mallocText(link.linkText);
            // Without positions both numbers are set to 0 explicitly, whatever the link holds.
            item.index = withPositions ? link.pageIndex : 0;
            item.objPage = withPositions ? link.destinationIndex : 0;
        },
        releaseExternalLink);
}

// A probe: the page record is fetched and thrown away, and only the success code counts. The mask
// asks for two entries, because the callers need none of the values.
bool pageIsReadable(notecore::IwFileLoad& load, std::int32_t page) {
    notecore::IwPageFeature record;
    return load.fetchPageFeature(record, page,
                                 notecore::PageFeatureMask::only({notecore::PageMaskEntry::Orientation,
                                                                  notecore::PageMaskEntry::PageMachineType})) == 0;
}

// The record of the page's n-th outgoing link; none after logging.
std::optional<CLinkInfo> pageLinkRecord(const std::string& path, std::int32_t page, std::int32_t number,
                                        std::int32_t inOut) {
    // The order matters: open the file, probe the page, then load the link. Each step logs its own
    // error and ends the function without a value, which loadPageLinkInfo turns into the failure
    // record.
    notecore::IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed.";
        return std::nullopt;
    }
    if (!pageIsReadable(load, page)) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return std::nullopt;
    }
    notecore::IwLinkFeature link;
    if (load.loadPageLinkFeature(link, path, page, number, false, false) != 0) {
        NOTE_LOG(ERROR) << "loadPageLinkFeature error";
        return std::nullopt;
    }
    const notecore::Rect rect = notecore::textToRectOrZero(link.LINKRECT);
    // These four fields go through decodedField before they are handed out. The timestamp, file id
    // and page id are copied below as the link holds them.
    const std::string filePath = link.decodedField(link.LINKFILE);
    const std::string fontPath = link.decodedField(link.FONTPATH);
    const std::string fullText = link.decodedField(link.FULLTEXT);
    const std::string showText = link.decodedField(link.SHOWTEXT);
    const auto objPage = static_cast<std::int32_t>(link.OBJPAGE);
    NOTE_LOG(INFO) << "X:" << rect.x << " Y:" << rect.y << "width:" << rect.width << " Height:" << rect.height;
    NOTE_LOG(INFO) << "iLinkType:" << link.LINKTYPE << " iLinkStyle:" << link.LINKSTYLE << " sFileId:" << link.LINKFILEID
                   << " sPageId:" << link.PAGEID << " iObjPage:" << objPage << " sFilePath:" << filePath
                   << " fontSize:" << link.FONTSIZE << " sFontPath:" << fontPath << " sFullText:" << fullText
                   << " showText:" << showText;
    // Computed separately from OBJPAGE: the record carries the stored page in destPageNum and this
    // one in newDestPageNum.
    const std::int32_t destinationPage = notecore::destinationPageOfLink(link);
    NOTE_LOG(INFO) << "iObjPage:" << objPage;
    NOTE_LOG(INFO) << "loadPageLinkInfo x:" << rect.x << ", y:" << rect.y << ", width:" << rect.width
                   << ", height:" << rect.height;

    // Zeroed first, so that releaseLink can run on it at any point of the filling, and so that
    // status stays 0 for a good record.
    CLinkInfo record{};
    // A text copy may throw when memory runs out. If the copy of fontPath throws, the catch frees
    // the four texts made before it (timestamp, file path, file id, page id) and passes over the
    // three that are still null.
    try {
        record.x = rect.x;
        record.y = rect.y;
        record.width = rect.width;
        record.height = rect.height;
        record.page = page;
        record.number = number;
        record.style = link.LINKSTYLE;
        record.direction = inOut;
        record.type = link.LINKTYPE;
        record.linkTimestamp = mallocText(link.LINKTIMESTAMP);
        record.filePath = mallocText(filePath);
        record.fileId = mallocText(link.LINKFILEID);
        record.pageId = mallocText(link.PAGEID);
        record.destPageNum = objPage;
        record.textSize = link.FONTSIZE;
        record.fontPath = mallocText(fontPath);
        record.fullText = mallocText(fullText);
        record.showText = mallocText(showText);
        record.newDestPageNum = destinationPage;
    } catch (...) {
        releaseLink(record);
        // Passed on to runExport, which logs it and answers with failedLinkRecord.
        throw;
    }
    return record;
}

// The status of -1 is what tells a failed record from a good one, whose status stays 0. All
// pointers are null, so there is nothing to free.
CLinkInfo failedLinkRecord() {
    CLinkInfo record{};
    record.status = -1;
    return record;
}

}  // namespace

extern "C" {

NOTECORE_API TitleList loadNoteTitleList(const char* notePath) {
    return runExport({"loadNoteTitleList", ExportLines::BeginEndMarked}, TitleList{nullptr, 0},
                     [&](ExportCall& call) -> TitleList {
                         const auto path = call.text(notePath);
                         if (!path) return {nullptr, 0};
                         NOTE_LOG(INFO) << "sNotePath:" << *path;
                         // A note without titles is not an error: it ends here with an info line,
                         // before the file is opened for loading.
                         if (notecore::countTitleIndexItems(*path) <= 0) {
                             NOTE_LOG(INFO) << "no title exist.";
                             return {nullptr, 0};
                         }
                         notecore::IwFileLoad load;
                         if (!load.init_fileload(*path)) {
                             NOTE_LOG(ERROR) << "init_fileload failed.";
                             return {nullptr, 0};
                         }
                         std::vector<notecore::TitleListEntry> titles;
                         // The loader must have been opened by init_fileload above. A non-zero
                         // code drops whatever titles were gathered.
                         if (load.loadNoteTitleListImpl(*path, titles) != 0) {
                             NOTE_LOG(ERROR) << "loadNoteTitleList error.";
                             return {nullptr, 0};
                         }
                         // Counts the items for the log line only; it is not stored in the list.
                         std::int32_t position = 0;
                         return listOf<TitleList, TitleItem>(
                             titles,
                             [&](TitleItem& item, const notecore::TitleListEntry& title) {
                                 // The values are matched to TitleItem by position, so their order
                                 // must follow the order of its fields. Swapping two of them would
                                 // still compile, because they are given without names.
                                 item = {title.x,      title.y,         title.width,     title.height, title.page,
                                         title.number, title.reserved1, title.reserved2, title.style};
                                 NOTE_LOG(INFO) << "loadNoteTitleList title i:" << position++ << ", x:" << item.x
                                                << ", index:" << item.index;
                             },
                             [](TitleItem&) {});
                     });
}

NOTECORE_API CKeywordList loadNoteKeywordList(const char* filePath) {
    return runExport(
        {"loadNoteKeywordList", ExportLines::BeginEndMarked, ExportKind::Query}, CKeywordList{nullptr, 0},
        [&](ExportCall& call) -> CKeywordList {
            // Used just for the line of a missing file. The frame's own End line is the marked
            // kind, without a number.
            const notecore::WallTime start = notecore::noteClock().now();
            const auto path = call.text(filePath);
            if (!path) return {nullptr, 0};
            NOTE_LOG(INFO) << "sNotePath:" << *path;
            // A missing file is logged as information and gives an empty list, not an error line.
            if (notecore::wfileAccess(path->c_str(), 0) != 0) {
                NOTE_LOG(INFO) << "file not exist.";
                NOTE_LOG(INFO) << notecore::log::costTime("loadNoteKeywordList", start);
                return {nullptr, 0};
            }
            // Tested before the loader is opened, so a note without keywords costs no load.
            if (notecore::countKeywordIndexItems(*path) <= 0) {
                NOTE_LOG(INFO) << "no keyword exist";
                return {nullptr, 0};
            }
            notecore::IwFileLoad load;
            if (!load.init_fileload(*path)) {
                NOTE_LOG(ERROR) << "init_fileload failed";
                return {nullptr, 0};
            }
            std::vector<notecore::KeywordListEntry> keywords;
            if (load.loadNoteKeywordListImpl(*path, keywords) != 0) {
                NOTE_LOG(ERROR) << "loadNoteKeywordFeature error";
                return {nullptr, 0};
            }
            // The list ends at the first keyword without content.
            for (std::size_t at = 0; at < keywords.size(); ++at) {
                // For keywords of lengths 3, 0 and 5 the test hits at position 1, and the resize
                // keeps just the first; the third is dropped although it has content. The literal
                // "none" counts as no content too. The break is needed because the loop's list has
                // just been cut.
                if (keywords[at].length == 0 || keywords[at].keyword == "none") {
                    NOTE_LOG(WARNING) << "keyword has no content.";
                    keywords.resize(at);
                    break;
                }
            }
            return listOf<CKeywordList, CKeyword>(
                keywords,
                [](CKeyword& item, const notecore::KeywordListEntry& keyword) {
                    // The list owns its copy of the keyword, with releaseKeyword as the
                    // counterpart.
                    item.keyword = mallocText(keyword.keyword);
                    item.page = keyword.page;
                    item.index = keyword.number;
                },
                releaseKeyword);
        });
}

NOTECORE_API int32_t fetchPageLinkNum(const char* filePath, int32_t page, int32_t inOut) {
    // The failure value 0 is also the answer for a page without links, so a caller cannot tell the
    // two apart; the log can.
    return runExport({"fetchPageLinkNum", ExportLines::BeginEndMarked}, std::int32_t{0},
                     [&](ExportCall& call) -> std::int32_t {
                         const auto path = call.text(filePath);
                         if (!path) return 0;
                         NOTE_LOG(INFO) << "sFilePath:" << *path << " iPage:" << page << " iInout:" << inOut;
                         // The count is handed on as it comes, without a range check here.
                         const std::int32_t count = notecore::fetchPageLinkNumImpl(*path, page, inOut);
                         NOTE_LOG(INFO) << "Page link num:" << count;
                         return count;
                     });
}

NOTECORE_API CLinkInfo loadPageLinkInfo(const char* notePath, int32_t page, int32_t linkNumber, int32_t inOut) {
    // The failure value is built before the body runs, so an exception also yields a record with
    // status -1.
    return runExport({"loadPageLinkInfo", ExportLines::BeginEnd}, failedLinkRecord(), [&]() -> CLinkInfo {
        // argumentText is used instead of call.text so that the arguments can be logged before the
        // empty check.
        const std::string path = argumentText(notePath);
        NOTE_LOG(INFO) << "sNotePath:" << path << " iPage:" << page << " iNum:" << linkNumber << " iInout:" << inOut;
        if (path.empty()) {
            NOTE_LOG(ERROR) << notecore::kEmptyParameterText;
            return failedLinkRecord();
        }
        // No value means that pageLinkRecord has already logged the reason, so no further line is
        // added.
        return pageLinkRecord(path, page, linkNumber, inOut).value_or(failedLinkRecord());
    });
}

NOTECORE_API ExternalLinkList getExternalLinkInfo(const char* filePath, int32_t page) {
    return runExport({"getExternalLinkInfo", ExportLines::BeginEndTimed}, ExternalLinkList{nullptr, 0},
                     [&](ExportCall& call) -> ExternalLinkList {
                         // The path is not tested for emptiness here; it goes to init_fileload as
                         // it is, and a refusal there ends the export.
                         const std::string path = argumentText(filePath);
                         notecore::IwFileLoad load;
                         if (!load.init_fileload(path)) {
                             NOTE_LOG(ERROR) << "init_fileload error";
                             // The three failure returns of this body leave the End line out. An
                             // exception does not pass through skipEnd, so it still gets its End
                             // line after the error line.
                             call.skipEnd();
                             return {nullptr, 0};
                         }
                         if (!pageIsReadable(load, page)) {
                             NOTE_LOG(ERROR) << "fetchPageFeature error";
                             call.skipEnd();
                             return {nullptr, 0};
                         }
                         const auto links = externalLinksOf(load.getExternalLinkInfoImpl(path, page));
                         // Tests for a malformed text only. A page with no links has an empty
                         // vector, goes on to the list below and gets its End line.
                         if (!links) {
                             call.skipEnd();
                             return {nullptr, 0};
                         }
                         // A single page has no place in an export, so the positions are switched
                         // off.
                         return externalLinkList(*links, false, "getExternalLinkInfo");
                     });
}

NOTECORE_API ExternalLinkList getExternalLinkInfoForExport(const char* filePath, IntArray pages) {
    return runExport({"getExternalLinkInfoForExport", ExportLines::BeginEndTimed}, ExternalLinkList{nullptr, 0},
                     [&](ExportCall& call) -> ExternalLinkList {
                         const auto path = call.text(filePath);
                         if (!path) return {nullptr, 0};
                         NOTE_LOG(INFO) << "sFilePath:" << *path;
                         // The caller's array is turned into an owned vector here, and the steps
                         // below work with that vector.
                         const std::vector<std::int32_t> pageList = notecore::callerNumbers(pages.items, pages.count);
                         for (const std::int32_t listed : pageList) NOTE_LOG(INFO) << "page_list:" << listed;
                         std::vector<notecore::IwExternalLinkInfo> links;
                         if (notecore::IwFileLoad().getExternalLinkInfoForExportImpl(*path, pageList, links) != 0) {
                             NOTE_LOG(ERROR) << "getExternalLinkInfoForExport error";
                             return {nullptr, 0};
                         }
                         // Here the positions are wanted: index and objPage take pageIndex and
                         // destinationIndex of each link.
                         return externalLinkList(links, true, "getExternalLinkInfoForExport");
                     });
}

NOTECORE_API LinkeList loadNoteLinkOListForExport(const char* filePath, const int32_t* pages, int32_t pageCount) {
    return runExport(
        {"loadNoteLinkOListForExport", ExportLines::BeginEndTimed}, LinkeList{nullptr, 0},
        [&](ExportCall& call) -> LinkeList {
            const auto path = call.text(filePath);
            if (!path) return {nullptr, 0};
            NOTE_LOG(INFO) << "sFilePath:" << *path;
            const std::vector<std::int32_t> pageList = notecore::callerNumbers(pages, pageCount);
            notecore::IwFileLoad load;
            if (!load.init_fileload(*path)) {
                NOTE_LOG(ERROR) << "init_fileload failed.";
                return {nullptr, 0};
            }
            notecore::LinkExportList links;
            const std::int32_t code = load.loadNoteLinkOListForExportImpl(*path, pageList, links);
            // Logged before the code is tested, so the length appears in the log for a failed load
            // too.
            NOTE_LOG(INFO) << "loadNoteLinkOListForExport lenght:" << links.size();
            if (code != 0) {
                NOTE_LOG(ERROR) << "loadNoteLinkOListForExport error";
                return {nullptr, 0};
            }
            return listOf<LinkeList, CLinkInfo>(
                links,
                [](CLinkInfo& item, const notecore::IwLinkExportInfo& link) {
                    item.x = link.x;
                    item.y = link.y;
                    item.width = link.width;
                    item.height = link.height;
                    item.page = link.page;
                    // Two numbers are handed out: number takes the link's ordinal and
                    // pageLinkNumber its linkNumber. In the record of loadPageLinkInfo, number is
                    // instead the link number the caller asked for.
                    item.number = link.ordinal;
                    item.pagePosition = link.pagePosition;
                    item.pageLinkNumber = link.linkNumber;
                    item.style = link.style;
                    item.direction = link.inOut;
                    item.type = link.type;
                    // The texts are copied as the export info holds them, without the decodedField
                    // step that pageLinkRecord applies. The seven copies match the seven fields
                    // that releaseLink frees.
                    item.linkTimestamp = mallocText(link.linkTimestamp);
                    item.filePath = mallocText(link.filePath);
                    item.fileId = mallocText(link.fileId);
                    item.pageId = mallocText(link.pageId);
                    item.destPageNum = link.destPageNum;
                    item.textSize = link.fontSize;
                    item.fontPath = mallocText(link.fontPath);
                    item.fullText = mallocText(link.fullText);
                    item.showText = mallocText(link.showText);
                },
                releaseLink);
        });
}

NOTECORE_API PageOriInfoList searchFiveStars(const char* notePath) {
    // PageOriInfoList has its count before its pointer, so the empty value is {0, nullptr}, the
    // reverse of the other lists here.
    return runExport({"searchFiveStars", ExportLines::BeginEndMarked, ExportKind::Query}, PageOriInfoList{0, nullptr},
                     [&](ExportCall& call) -> PageOriInfoList {
                         const auto path = call.text(notePath);
                         if (!path) return {0, nullptr};
                         NOTE_LOG(INFO) << "sNotePath:" << *path;
                         if (notecore::wfileAccess(path->c_str(), 0) != 0) {
                             // errno is read directly after the failed wfileAccess. Any call
                             // placed between the two could overwrite the reason.
                             notecore::logMissingNote(errno);
                             call.skipEnd();
                             return {0, nullptr};
                         }
                         std::vector<std::int32_t> pages;
                         if (notecore::searchFiveStarsImpl(*path, pages) != 0) {
                             NOTE_LOG(ERROR) << "searchFiveStars error.";
                             // Like the missing file above, a failed search ends without an End
                             // line. An empty path, refused by call.text, does get one.
                             call.skipEnd();
                             return {0, nullptr};
                         }
                         // The search yields page numbers only; pageOrientationList makes the
                         // returned list from them and needs the path for it.
                         return notecore::pageOrientationList(*path, pages);
                     });
}

}  // extern "C"
