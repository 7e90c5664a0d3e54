/*
 * Tells whether a page holds live ink and gives its MAINLAYER as a 32-bit picture. loadMarkPage
 * works through the shared editing context: it resets the layers, sets the save flag, loads the
 * page and converts the context's own image. loadColouredMarkPage uses no context: it asks
 * fetchMarkPageTrails first, then reads the stored layer into a temporary image and colours that.
 */
#include "IwProcess/IwDataProcess/mark_page_data.h"

#include "IwProcess/IwDataProcess/editing_page_load.h"
#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/iw_data_operation_trail.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "morvo_iw/image_records.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <sstream>

namespace notecore {
namespace {

// One failed condition is enough to rule a stroke out: a stroke of status 0 drawn with an ordinary
// pen is still no ink when its penColor is 255.
bool isInk(const TrailContainer& trail) {
    return trail.m_trailStatus >= 0 && trail.penType != kEraseAreaPen && trail.penType != kRegionSelectionPen &&
           trail.penType != kEraserSelectionPen && trail.preNum != -3 && trail.penColor != 255;
}

}  // namespace

bool fetchMarkPageTrails(std::string path, std::int32_t page) {
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        // A failed read counts as an empty page, so loadColouredMarkPage stops there with its
        // failure record.
        return true;
    }
    IwPageFeature record;
    if (dataFile.fileLoad().fetchPageFeature(record, page, PageFeatureMask::only({PageMaskEntry::TotalPath,
                                                                                  PageMaskEntry::Strokes})) != 0) {
        NOTE_LOG(ERROR) << "fetchpagefeature error";
        return true;
    }
    // A page without strokes gives true as well, since none_of holds for an empty range.
    return std::none_of(record.m_trails.begin(), record.m_trails.end(), isInk);
}

CNoteImage loadMarkPage(IwCommon& common, std::string path, std::int32_t page, bool trimming) {
    NOTE_LOG(INFO) << "sMarkPath:" << path << " iPage:" << page << " trimmingFlag:" << trimming
                   << " rotationType:" << common.rotationType;
    // This comes before the path test, so even a call refused for an empty path has reset the
    // context's layers.
    common.resetLayers();
    setLayerSaveFlagByName(common, "MAINLAYER");
    if (path.empty()) {
        NOTE_LOG(ERROR) << "para is empty.";
        return emptyImageRecord();
    }
    if (trimming) {
        std::ostringstream rect;
        writeRect(rect, common.screenRect);
        NOTE_LOG(INFO) << "parameter trimmingFlag is true. TrimmingRectCV is " << rect.str();
    }
    if (loadNotePage(common, path, page, "MAINLAYER", common.rotationType, trimming) != 0) {
        NOTE_LOG(ERROR) << "loadNotePage error.";
        return emptyImageRecord();
    }
    return imageRecordOf(convertTo32BitMatForLayer(cimage2Mat(common.mainLayerImage)), 1);
}

CNoteImage loadColouredMarkPage(std::string path, std::int32_t page, std::int32_t colourType) {
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(INFO) << "init_fileload fail";
        return emptyImageRecord();
    }
    // This opens the note again and reads the strokes itself, which is why the page read below can
    // leave them out.
    if (fetchMarkPageTrails(path, page)) {
        NOTE_LOG(INFO) << "markPageData is empty";
        return emptyImageRecord();
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    if (load.fetchIndexFilefeaPagefea(index, feature, record, page, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(INFO) << "fetchIndexFilefeaPagefea error";
        return emptyImageRecord();
    }
    const PageSize size = makePageSize(record.m_orientation, record.m_pagemachinetype);
    CIMAGE* work = morvoCreateImage(std::int16_t(size.width), std::int16_t(size.height), 1, 255);
    if (!work) {
        NOTE_LOG(ERROR) << "create cimage error";
        return emptyImageRecord();
    }
    // Destroys the work image on all the returns below. It is set up after the null test, so it
    // holds a real image.
    struct Release {
        CIMAGE* image;
        ~Release() { morvoDestroyImage(image); }
    } release{work};
    if (fetchNotePageLayer(path, page, "MAINLAYER", work) != 0) {
        NOTE_LOG(ERROR) << "fetchNotePageLayer error";
        return emptyImageRecord();
    }
    cv::Mat picture = convertTo32BitMatForMark(cimage2Mat(work), colourType);
    // Exchanges the first and third byte of a pixel and keeps the alpha: (10, 20, 30, 255) becomes
    // (30, 20, 10, 255).
    cv::cvtColor(picture, picture, cv::COLOR_BGRA2RGBA);
    return imageRecordOf(picture, 1);
}

}  // namespace notecore
