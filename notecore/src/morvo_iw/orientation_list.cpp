/*
 * Builds the page orientation list by letting mallocItems fill one record per requested page from
 * its own file read, and writes the log line for a path that names no file.
 */
#include "morvo_iw/orientation_list.h"

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "log/note_log.h"
#include "morvo_iw/c_results.h"

namespace notecore {

void logMissingNote(int errorNumber) {
    NOTE_LOG(ERROR) << log::systemErrorText("file note exists.errno:", errorNumber, log::ErrmsgLabel::Comma);
}

PageOriInfoList pageOrientationList(const std::string& path, const std::vector<std::int32_t>& pages) {
    PageOriInfoList list{0, nullptr};
    list.items = mallocItems<PageOriInfo>(pages, [&](PageOriInfo& item, std::int32_t page) {
        item.page = page;
        item.orientation = fetchPageOrientationImpl(path, page);
    });
    // A null from mallocItems gives count 0, so the count never promises items that are not there.
    list.count = list.items != nullptr ? static_cast<std::int32_t>(pages.size()) : 0;
    return list;
}

}  // namespace notecore
