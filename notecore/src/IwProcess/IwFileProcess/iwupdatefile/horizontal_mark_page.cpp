// The landscape rewrite as a rewrite-engine step: the mark's request is read and tested first,
// then the step writes the header, FILE_FEATURE with the request cleared, PDFSTYLELIST,
// keywords and, per page, the main layer, strokes and page block; titles, links, covers, styles
// and the other layers are not carried.

#include "IwProcess/IwFileProcess/iwupdatefile/horizontal_mark_page.h"

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/update_file_check.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <algorithm>

namespace notecore {
namespace {

// The two orientation codes that turnedOrientation exchanges; any other code, such as 1180, stays
// as read.
constexpr std::int32_t kUpright = 1000;
constexpr std::int32_t kLandscape = 1090;
constexpr std::string_view kToggleOldestVersion = "IW_FILE_VER_20230015";

// Has to run between readFileFeature and writeFileFeature. The rewritten mark then holds 0, so
// another Generate call on it ends without a rewrite.
std::int32_t clearRequest(RewriteRun& run) {
    run.feature.HORIZONTAL_CHECK = 0;
    return 0;
}

std::int32_t writeMarkHeader(RewriteRun& run) {
    const std::string header = std::string(container::kMarkTypeWord) + std::string(run.step.targetVersion);
    if (writeHeaderStrToFile(run.target, header)) return 0;
    NOTE_LOG(ERROR) << "writeHeaderStrToFile error";
    return 18;
}

// The strokes live in the shared processing context, where those of the last page would otherwise
// outlast the run.
std::int32_t dropContextStrokes(RewriteRun& run) {
    run.common.clearTrails();
    return 0;
}

std::int32_t notePageInWork(RewriteRun& run, PageRewrite& page) {
    NOTE_LOG(INFO) << "current process site:" << page.number;
    run.common.processPage = page.number;
    return 0;
}

// Only MAINLAYER is carried. A page with one gets its strokes drawn anew (render flag 1, no
// disable areas) and the mark page image of its orientation blanked.
std::int32_t keepMainLayerOnly(RewriteRun& run, PageRewrite& page) {
    IwPageFeature& record = page.record;
    // Cleared before copyBitmapLayers runs, so that stage finds no offsets for these layers.
    record.m_layer1 = record.m_layer2 = record.m_layer3 = record.m_bglayer = 0;
    // Without a main layer the strokes keep their render flags and disable areas, and no work
    // image is blanked.
    if (record.m_mainlayer <= 0) return 0;
    for (TrailContainer& trail : run.common.trails) {
        trail.m_renderFlag = 1;
        trail.disableAreaList.clear();
    }
    const bool portrait = record.m_orientation == 1000 || record.m_orientation == 1180;
    // A work image that is null is passed over without an error.
    if (CIMAGE* image = portrait ? run.common.portraitWorkImage : run.common.landscapeWorkImage)
        setCimageValue(image, 255);
    return 0;
}

// The rewritten mark carries no recognition, external-link or id-table blocks.
std::int32_t dropPageDataOffsets(RewriteRun&, PageRewrite& page) {
    // These offsets were read from the old file, and no stage of this step copies their blocks.
    // Kept, they would name places in the new file that hold something else.
    page.record.m_recogntext = 0;
    page.record.m_recognfile = 0;
    page.record.m_externallinkinfo = 0;
    page.record.m_idtable = 0;
    return 0;
}

// Listed pages go from 1000 to 1090 in both modes. Only Toggle turns pages back: an unlisted 1090
// becomes 1000 while a listed 1090 stays, so there the list names the pages that are to be
// landscape afterwards.
std::int32_t turnedOrientation(std::int32_t orientation, bool listed, HorizontalMode mode) {
    if (listed && orientation == kUpright) return kLandscape;
    if (mode == HorizontalMode::Toggle && !listed && orientation == kLandscape) return kUpright;
    return orientation;
}

RewriteStep landscapeStep(std::vector<std::int32_t> pages, HorizontalMode mode) {
    // The order of both lists matters. verifySibling stands ahead of replaceNote, so the copy is
    // checked before it takes the note's place. In the page list keepMainLayerOnly needs the
    // strokes already read and must precede writeStrokes, or its changed render flags would not be
    // stored.
    return {
        .targetVersion = kCurrentFileVersion,
        .readPage =
            [pages = std::move(pages), mode](IwFileLoad& load, IwPageFeature& page, int pageNumber) {
                NOTE_LOG(INFO) << "current process page:" << pageNumber;
                const std::int32_t result = load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes());
                // The list counts pages from 0 and pageNumber from 1: entry 2 names page 3.
                const bool listed = std::find(pages.begin(), pages.end(), pageNumber - 1) != pages.end();
                // Set after the fetch, because the turn starts from the orientation the record was
                // read with.
                page.m_orientation = turnedOrientation(page.m_orientation, listed, mode);
                return result;
            },
        .fiveStars = FiveStarRule::AsRead,
        .stages = {bindNote, readOldIndex, readFileFeature, clearRequest, createSibling, writeMarkHeader, addDirtyItem,
                   writeFileFeature, copyPdfStyleList, writeKeywordList, rewritePages, writeFooterAndTail,
                   closeSibling, verifySibling, replaceNote, dropContextStrokes},
        .pageStages = {notePageInWork, readPageAndStrokes, keepMainLayerOnly, copyBitmapLayers, writeStrokes,
                       dropPageDataOffsets, writePageBlock},
    };
}

// The request as the file holds it; 0 or the reader's code.
int readRequest(IwDataFile& dataFile, const std::string& path, std::int32_t& request) {
    // request is set only when the open and both reads succeed. The codes tell which one failed:
    // 30 the open, 14 the index, 13 the feature.
    if (!dataFile.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init data file error";
        return 30;
    }
    IwFileIndexModule index;
    if (dataFile.fileLoad().fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return 14;
    }
    IwFileFeature feature;
    if (dataFile.fileLoad().fetchFileFeatureWithIndex(index, feature) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature failed";
        return 13;
    }
    request = feature.HORIZONTAL_CHECK;
    return 0;
}

}  // namespace

int generateHorizontalMarkPageImpl(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath,
                                   std::vector<std::int32_t> pages, HorizontalMode mode) {
    // Version 20230015 itself is accepted, since only a negative comparison is refused. Generate
    // skips this test.
    if (mode == HorizontalMode::Toggle &&
        compareFileVersions(readFileVersion(path.c_str()), kToggleOldestVersion) < 0) {
        NOTE_LOG(ERROR) << "old file version. not supported";
        return 5;
    }
    if (updateFileCheck(path.c_str(), bakPath.c_str(), kCurrentFileVersion) != 0) {
        NOTE_LOG(ERROR) << "updateFileCheck error";
        return 35;
    }
    std::int32_t request = 0;
    if (const int result = readRequest(dataFile, path, request); result != 0) return result;
    // Having nothing to do counts as success, so 0 is returned although no file was written. The
    // modes read the flag in opposite ways: Generate needs it to be other than 0, Toggle is turned
    // away when it is 1.
    if (mode == HorizontalMode::Generate && request == 0) {
        NOTE_LOG(ERROR) << "horizontalcheck flag 0, no need generate";
        return 0;
    }
    if (mode == HorizontalMode::Toggle && request == 1) {
        NOTE_LOG(ERROR) << "horizontalcheck flag 1, no need generate";
        return 0;
    }
    // The rewrite gets a data file of its own, so it does not work through the caller's object,
    // which readRequest has opened on the same path.
    IwDataFile copyDataFile;
    return runRewriteStep(landscapeStep(std::move(pages), mode), copyDataFile, common, std::move(path),
                          std::move(bakPath));
}

}  // namespace notecore
