#include "IwProcess/IwDataProcess/page_trails_load.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "log/note_log.h"

namespace notecore {

std::int32_t loadNotePagePath(TrailList& trails, std::string notePath, std::int32_t pageNumber) {
    IwDataFile dataFile;
    if (!dataFile.init_datafile(std::move(notePath))) {
        NOTE_LOG(ERROR) << "wrong sNotePath";
        return 2;
    }
    IwPageFeature page;
    const PageFeatureMask mask = PageFeatureMask::only({PageMaskEntry::TotalPath, PageMaskEntry::Strokes});
    // A stroke block that cannot be decoded still reads as a page without strokes; here that
    // would replace the caller's strokes with none, so it fails like an unreadable page.
    if (dataFile.fileLoad().fetchPageFeature(page, pageNumber, mask) != 0 || page.m_trailsReadStatus != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return 26;
    }
    trails = std::move(page.m_trails);
    NOTE_LOG(INFO) << "PAGETRAILS size:" << trails.size();
    return 0;
}

std::int32_t loadNotePagePath(IwCommon& common, std::string notePath, std::int32_t pageNumber) {
    return loadNotePagePath(common.trails, std::move(notePath), pageNumber);
}

}  // namespace notecore
