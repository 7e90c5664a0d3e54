/*
 * Brings a page's layers into the images of an IwCommon, choosing between decoding the stored
 * bitmap and redrawing from strokes. loadNotePage reads the strokes into the context, scales them
 * for size class, rotation and trimming, and notes in redraw whether the page was adapted; that
 * one flag then decides for the listed layers. loadNotePageLayer handles a single layer with a
 * local stroke list, which it reads only on the paths that redraw. Both take the size class from
 * conversionFlag and sizeClassRatio, and both refuse an orientation that does not suit the
 * rotation class.
 */
#include "IwProcess/IwDataProcess/editing_page_load.h"

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/page_trails_load.h"
#include "IwProcess/IwDataProcess/trail_rect_scaling.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <optional>

namespace notecore {
namespace {

bool isPortrait(std::int32_t orientation) { return orientation == 1000 || orientation == 1180; }
bool isLandscape(std::int32_t orientation) { return orientation == 1090 || orientation == 1270; }

// The rectangle ratio of a size-class conversion; none for an unknown flag.
std::optional<double> sizeClassRatio(std::int32_t flag) {
    // The ratios for 1 and 2 are reciprocals, so converting one way and back keeps the size: 1000
    // becomes about 1367.5 and returns to 1000. Changing one means changing the other.
    switch (flag) {
    case 0: return 1.0;
    case 1: return 1.3675213675213675;
    case 2: return 0.73125;
    default: return std::nullopt;
    }
}

std::int32_t conversionFlag(const IwPageFeature& page) {
    return isDiffMachineType(machineTypeFromName(page.m_pagemachinetype), currentGeometry().machineType);
}

// A whole-number quotient used as a ratio, as the page views always scaled.
double wholeQuotient(std::int32_t dividend, std::int32_t divisor) {
    // The division is done on integers before the cast, so the fraction is dropped: 1800 / 1200
    // gives 1.0 and 2400 / 1200 gives 2.0. A zero or negative divisor leaves the size unchanged.
    return divisor > 0 ? double(dividend / divisor) : 1.0;
}

void logRotation(std::int32_t rotationType, std::string_view orientationLabel, std::int32_t orientation) {
    DEBUGLOG(__FILE__, __LINE__, false, "iRotationType ", std::to_string(rotationType));
    DEBUGLOG(__FILE__, __LINE__, true, orientationLabel, std::to_string(orientation));
}

}  // namespace

std::int32_t loadNotePage(IwCommon& common, std::string path, std::int32_t page, std::string layers,
                          std::int32_t rotationType, bool trimming) {
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    // Turning trimming off here keeps redraw false for an otherwise unadapted page, so its layers
    // are decoded from the stored bitmaps.
    if (trimming && common.isRectInScreen(rotationType, common.screenRect)) {
        DEBUGLOG(__FILE__, __LINE__, true, "trimming", "切边区域与CIMAGE大小一致，视为不切边处理");
        trimming = false;
    }
    if (loadNotePagePath(common, path, page) != 0) {
        NOTE_LOG(ERROR) << "loadNotePagePath error";
        return 60;
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    if (load.fetchIndexFilefeaPagefea(index, feature, record, page, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
        return 17;
    }
    const std::int32_t orientation = record.m_orientation;
    logRotation(rotationType, " iPageOrientation ", orientation);
    if (trimming) NOTE_LOG(INFO) << "need TrimmingRectCV process";

    const PageSize size = makePageSize(rotationType, record.m_pagemachinetype);
    const std::int32_t flag = conversionFlag(record);
    const std::optional<double> ratio = sizeClassRatio(flag);
    if (!ratio) {
        NOTE_LOG(ERROR) << "wrong size_convert_flag:" << flag;
        return 5;
    }
    bool redraw = false;
    // Scaling happens before the orientation is checked below, so a return of 24 can leave the
    // context's strokes already converted. The rotation and trimming factors later apply on top of
    // this ratio.
    if (flag != 0) {
        scaleTrailRects2(common.trails, *ratio);
        setTrailsPageSize(common.trails, size.width, size.height, 0, false);
        redraw = true;
    }

    const PageGeometry geometry = currentGeometry();
    const std::int32_t width = geometry.portrait.width;
    const std::int32_t height = geometry.portrait.height;
    const std::int32_t longSide = geometry.enlargedLandscape.width;
    const auto orientationError = [&] {
        NOTE_LOG(ERROR) << "iPageOrientation error. iRotationType:" << rotationType
                        << " iPageOrientation:" << orientation;
        return 24;
    };
    // Sets redraw even when the factor is 1.0, so the wide rotations never use the stored bitmaps.
    const auto widen = [&](double factor) {
        scaleTrailRects2(common.trails, factor);
        setTrailsPageSize(common.trails, size.width, size.height, 0, false);
        redraw = true;
    };
    switch (rotationClassOf(rotationType)) {
    case RotationClass::Portrait:
    case RotationClass::Landscape: {
        const bool portrait = rotationClassOf(rotationType) == RotationClass::Portrait;
        if (portrait ? !isPortrait(orientation) : !isLandscape(orientation)) return orientationError();
        if (trimming) {
            // Scales by the page's width as seen in this rotation, which for landscape is the
            // portrait height. With a page 1200 wide and a screenRect 600 wide the factor is 2.0.
            // The wide rotations below do not look at trimming.
            scaleTrailRects2(common.trails, wholeQuotient(portrait ? width : height, common.screenRect.width));
            redraw = true;
        }
        break;
    }
    case RotationClass::EnlargedLandscape:
        if (!isLandscape(orientation)) return orientationError();
        widen(wholeQuotient(longSide, height));
        break;
    case RotationClass::EnlargedPortrait:
        if (!isPortrait(orientation)) return orientationError();
        widen(wholeQuotient(height, width));
        break;
    case RotationClass::Unknown:
        NOTE_LOG(ERROR) << "wrong iRotationType:" << rotationType;
        return 24;
    }

    for (const std::string& name : splitString(layers, ",")) {
        if (name != "BGLAYER") {
            common.createLayerImage(name, common.rotationType, false);
            CIMAGE* image = common.layerImageByName(name);
            // A layer without an image, or the lasso layer, is logged and skipped without its save
            // flag; the other layers still load and the result can still be 0.
            if (!image || name == "LASSOLAYER") {
                NOTE_LOG(ERROR) << "Unknown LAYERNAME" << name;
                continue;
            }
            common.clearLayerImage(name);
            // Once the strokes have been scaled, the stored bitmap no longer matches them, so the
            // layer has to be drawn from the strokes.
            if (redraw) {
                redrawTrails(image, common.trails, name, 1, 0, 0, false);
            } else if (fetchNotePageLayer(path, page, name, image) != 0) {
                NOTE_LOG(ERROR) << "fetchNotePageLayer error";
                return 61;
            }
        }
        setLayerSaveFlagByName(common, name);
    }
    return 0;
}

// The orientation comes from the caller here, not from the page record as in loadNotePage. The
// image is created and cleared before the file is opened, so a later failure does not leave the
// layer's old content standing.
std::int32_t loadNotePageLayer(IwCommon& common, std::string path, std::int32_t page, std::string layerName,
                               std::int32_t rotationType, std::int32_t pageOrientation) {
    common.createLayerImage(layerName, common.rotationType, false);
    common.clearLayerImage(layerName);
    CIMAGE* image = common.layerImageByName(layerName);
    if (!image) {
        NOTE_LOG(ERROR) << "Unknown LAYERNAME" << layerName;
        return 24;
    }
    logRotation(rotationType, "iPageOrientation ", pageOrientation);
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed";
        return 30;
    }
    IwPageFeature record;
    if (load.fetchPageFeature(record, page, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return 17;
    }
    const std::int32_t flag = conversionFlag(record);
    const std::optional<double> ratio = sizeClassRatio(flag);
    // Judged inside the rotation cases, not right after the lookup, so an unsuitable orientation
    // is reported as 24 before an unknown flag is reported as 5.
    const auto wrongFlag = [&] {
        NOTE_LOG(ERROR) << "wrong size_convert_flag:" << flag;
        return 5;
    };
    const auto orientationError = [] {
        NOTE_LOG(ERROR) << "iPageOrientation error";
        return 24;
    };
    TrailList trails;
    const auto readStrokes = [&] {
        if (loadNotePagePath(trails, path, page) == 0) return true;
        NOTE_LOG(ERROR) << "loadNotePagePath error";
        return false;
    };
    const auto redrawFromStrokes = [&] {
        setTrailsPageSize(trails, image->width, image->height, 0, false);
        redrawTrails(image, trails, layerName, 1, 0, 0, false);
        return 0;
    };
    const PageGeometry geometry = currentGeometry();
    const RotationClass rotation = rotationClassOf(rotationType);
    switch (rotation) {
    case RotationClass::Portrait:
    case RotationClass::Landscape:
        if (rotation == RotationClass::Portrait ? !isPortrait(pageOrientation) : !isLandscape(pageOrientation))
            return orientationError();
        // With the same size class and a plain rotation the stored bitmap fits as it is, and no
        // strokes are read. A decoding failure returns 17 here, where loadNotePage returns 61.
        if (flag == 0) {
            if (fetchNotePageLayer(path, page, layerName, image) == 0) return 0;
            NOTE_LOG(ERROR) << "fetchNotePageLayer error";
            return 17;
        }
        if (!ratio) return wrongFlag();
        if (!readStrokes()) return 17;
        scaleTrailRects2(trails, *ratio);
        return redrawFromStrokes();
    case RotationClass::EnlargedLandscape:
    case RotationClass::EnlargedPortrait: {
        if (!readStrokes()) return 17;
        const bool wideLandscape = rotation == RotationClass::EnlargedLandscape;
        if (wideLandscape ? !isLandscape(pageOrientation) : !isPortrait(pageOrientation)) return orientationError();
        if (!ratio) return wrongFlag();
        if (flag != 0) scaleTrailRects2(trails, *ratio);
        Rect from;
        Rect to;
        // The start rectangle is the preset for 1090 or 1000, whichever of the two permitted
        // orientations the page has: a page of 1270 is mapped from 1090 too.
        screenPresetOf(geometry, wideLandscape ? 1090 : 1000, from);
        screenPresetOf(geometry, rotationType, to);
        scaleTrailRects(trails, from, to);
        return redrawFromStrokes();
    }
    case RotationClass::Unknown:
        break;
    }
    NOTE_LOG(ERROR) << "iRotationType error " << rotationType;
    return 24;
}

}  // namespace notecore
