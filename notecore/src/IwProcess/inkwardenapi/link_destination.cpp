#include "IwProcess/inkwardenapi/link_destination.h"

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/inkwardenapi/file_queries.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "adapter/wfile_untrusted.h"
#include "log/note_log.h"

namespace notecore {
namespace {

constexpr std::string_view kNoteSuffix = ".note";

}  // namespace

bool isReadableLinkDestination(const std::string& path) {
    if (!endsWith(path, kNoteSuffix)) {
        NOTE_LOG(WARNING) << "link destination is not a note:" << path;
        return false;
    }
    if (!wfileIsRegularForReading(path.c_str())) {
        NOTE_LOG(WARNING) << "link destination is not a regular file:" << path;
        return false;
    }
    return true;
}

std::int32_t destinationPageOfLink(const IwLinkFeature& link) {
    if (link.LINKTYPE != 0) return 0;
    const std::string destination = link.decodedField(link.LINKFILE);
    NOTE_LOG(INFO) << "sFilePath:" << destination;
    constexpr std::string_view kNotFound = "objfile can't find page according to pageid";
    if (!isReadableLinkDestination(destination)) {
        NOTE_LOG(WARNING) << kNotFound;
        return 0;
    }
    if (fetchFileIdFromFile(destination) != link.LINKFILEID) return 0;
    const std::int32_t page =
        IwFileLoad().fetchPageFeatureByPageId(destination, link.PAGEID, static_cast<std::int32_t>(link.OBJPAGE));
    if (page == 0) NOTE_LOG(WARNING) << kNotFound;
    return page;
}

}  // namespace notecore
