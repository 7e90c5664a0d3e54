/*
 * Counts a page's records of one kind in the note's index and reads their rectangle texts by
 * number. pageRects does the shared work of opening, counting and looping; the two public
 * functions give it a key prefix and a lambda that loads one record. The lambdas capture by
 * reference, which holds because pageRects has finished with them when it returns.
 */
#include "IwProcess/IwDataProcess/page_annotation_rects.h"

#include "IwProcess/IwFileProcess/IwFileOperation/annotation_candidates.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "log/note_log.h"

#include <functional>

namespace notecore {
namespace {

using RecordReader = std::function<std::int32_t(IwFileLoad& load, std::int32_t n, std::string& rect)>;

// An empty list means either a failed read or a page without such records; the log tells them
// apart.
std::vector<std::string> pageRects(const std::string& path, std::int32_t page, std::string_view prefix,
                                   std::string_view failedText, const RecordReader& read) {
    std::vector<std::string> rects;
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return rects;
    }
    IwFileIndexModule index;
    if (dataFile.fileLoad().fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return rects;
    }
    const int count = index.countIndexItemsByPrefix(pagePrefix(prefix, page));
    for (std::int32_t n = 1; n <= count; ++n) {
        std::string rect;
        if (read(dataFile.fileLoad(), n, rect) != 0) {
            NOTE_LOG(ERROR) << failedText << n;
            // The reader fills rect even when loading fails, so it is cleared here. With record 2
            // of 3 unreadable the list is first, "", third.
            rect.clear();  // the placeholder of an unreadable record
        }
        rects.push_back(std::move(rect));
    }
    return rects;
}

}  // namespace

std::vector<std::string> fetchPageTitleRects(std::string path, std::int32_t page) {
    return pageRects(path, page, "TITLE_", "loadPageTitleFeature error. iNum:",
                     [&](IwFileLoad& load, std::int32_t n, std::string& rect) {
                         IwTitleFeature title;
                         const std::int32_t code = load.loadPageTitleFeature(title, path, page, n, false);
                         rect = title.getTitleRect();
                         return code;
                     });
}

std::vector<std::string> fetchPageLinkRects(std::string path, std::int32_t page, std::int32_t incoming) {
    // The prefix and the flag given to the loader use the same test, so they agree; a value other
    // than 1 reads outgoing links.
    return pageRects(path, page, incoming == 1 ? "LINKI_" : "LINKO_", "loadPageLinkFeature error. iNum:",
                     [&](IwFileLoad& load, std::int32_t n, std::string& rect) {
                         IwLinkFeature link;
                         const std::int32_t code = load.loadPageLinkFeature(link, path, page, n, incoming == 1, false);
                         rect = link.getLinkRect();
                         return code;
                     });
}

}  // namespace notecore
