// The stroke dispatcher of the editing context: each replayed stroke is classified by its pen
// type, colour and marker fields, numbered after the context's strokes and appended; erasing
// strokes of the main layer also drop the title and link records they touch.

#include "IwProcess/IwDataProcess/iw_data_operation_trail.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <array>
#include <cstdlib>

namespace notecore {
namespace {

// A stroke of this colour erases unless its pen type says otherwise; kindOf holds the exact order.
constexpr std::int32_t kEraseLineColour = 255;
constexpr std::int32_t kClearScreenMarker = -3;
// The status given to strokes that are gone, by a clear-screen stroke or by the sweep that ends
// processTrail.
constexpr std::int32_t kErased = -99;

enum class StrokeKind { AreaErase, FiveStar, RegionSelection, EraserSelection, Ordinary, LineEraser, ClearScreen };

// The order of the tests decides. The area pen wins whatever the colour, and a five star on
// MAINLAYER wins over the selection pens. Colour 255 without an erasing pen is left for last: pen
// type 0 with trailNum and preNum both -3 clears the screen, while the same stroke with preNum 0
// is a line eraser.
StrokeKind kindOf(const TrailContainer& trail, const std::string& arrivedName, const std::string& layerName) {
    if (trail.penType == kEraseAreaPen) return StrokeKind::AreaErase;
    // The eraser selection pen counts as drawing even in colour 255, so it can still be taken as a
    // five star.
    const bool drawing = trail.penType == kEraserSelectionPen || trail.penColor != kEraseLineColour;
    if (drawing && arrivedName == kFiveStarsName && layerName == "MAINLAYER") return StrokeKind::FiveStar;
    if (drawing && trail.penType == kRegionSelectionPen) return StrokeKind::RegionSelection;
    if (trail.penType == kEraserSelectionPen) return StrokeKind::EraserSelection;
    if (trail.penColor != kEraseLineColour) return StrokeKind::Ordinary;
    if (trail.penType == 0 && trail.trailNum == kClearScreenMarker && trail.preNum == kClearScreenMarker)
        return StrokeKind::ClearScreen;
    return StrokeKind::LineEraser;
}

// Layers 1 to 4 have their own names; 0 and any number out of range fall back to MAINLAYER.
std::string layerImageName(std::int32_t layer) {
    static const std::array<std::string, 5> names = {"MAINLAYER", "LAYER1", "LAYER2", "LAYER3", "BGLAYER"};
    return layer >= 1 && layer <= 4 ? names[std::size_t(layer)] : names[0];
}

void addHits(TrailContainer& appended, const TitleLinkHits& hits) {
    for (const auto& hit : hits) appended.m_controlNums.push_back(hit.second);
}

}  // namespace

// Works on its own copy of the stroke, so the changes below do not reach the caller's. False comes
// only from a clear-screen stroke whose title or link records could not be processed; the strokes
// already marked and appended then stay as they are, and the closing sweep is skipped.
bool IwCommon::processTrail(TrailContainer trail, const std::string& layerName, const std::string& path,
                            std::int32_t page) {
    const std::string arrivedName = trail.m_recogResult.predictName;
    const std::string imageName = layerImageName(trail.layer);
    // The sign is dropped for every kind of stroke, so -300 becomes 300.
    trail.m_thickness = std::abs(trail.m_thickness);
    // The number is taken before the stroke joins the list and replaces the one it arrived with.
    const auto append = [this](TrailContainer& stroke) -> TrailContainer& {
        stroke.m_trailNumInPage = nextTrailNumber(trails);
        trails.push_back(stroke);
        return trails.back();
    };
    const auto redraw = [&] {
        if (CIMAGE* image = layerImageByName(imageName)) redrawTrails(image, trails, layerName, 1, 0, 0, false);
    };
    const bool mainLayer = trail.layer == 0;

    switch (kindOf(trail, arrivedName, layerName)) {
    case StrokeKind::AreaErase: {
        NOTE_LOG(INFO) << "this trail is TRAIL_ERASE_AREA trail";
        trail.penColor = kEraseLineColour;
        trail.preNum = -2;
        // Emptied so that the count below holds just the titles and links hit by this stroke.
        trail.m_controlNums.clear();
        // A copy, not a reference: the erase calls receive the whole context, and this stroke must
        // stay unchanged if its list does. Hits go to trails.back() instead, so the link pass does
        // not see the numbers of the titles.
        const TrailContainer stroke = append(trail);
        if (mainLayer) {
            const TitleLinkHits titles = eraseTitlesByAreaTrail(*this, path, page, stroke);
            addHits(trails.back(), titles);
            const TitleLinkHits links = eraseLinksByAreaTrail(*this, path, page, stroke);
            addHits(trails.back(), links);
            ++eraseCount;
        }
        const std::size_t selected = trails.back().m_controlNums.size();
        NOTE_LOG(INFO) << "selected trail num:" << selected << " Total trail:" << trails.size();
        // Off the main layer nothing is looked up, so the count is 0 and no redraw follows.
        if (selected != 0) redraw();
        break;
    }
    case StrokeKind::FiveStar:
        NOTE_LOG(INFO) << "this is five star";
        trail.m_thickness = 100;
        trail.m_trailStatus = 0;
        append(trail);
        break;
    case StrokeKind::RegionSelection:
        NOTE_LOG(INFO) << "this is region selection trail";
        trail.trailNum = 0;
        trail.preNum = -5;
        // Copied before the append, so scratchTrail keeps the page number the stroke arrived with.
        scratchTrail = trail;
        append(trail);
        break;
    case StrokeKind::EraserSelection: {
        trail.m_controlNums.clear();
        trail.preNum = -4;
        const TrailContainer stroke = append(trail);
        NOTE_LOG(INFO) << "m_controlNums size:" << trail.m_controlNums.size();
        NOTE_LOG(INFO) << "trail ERASER select:" << stroke.m_controlNums.size() << " total:" << trails.size();
        if (mainLayer) {
            const TitleLinkHits titles = eraseTitlesByEraserTrail(*this, path, page, stroke);
            addHits(trails.back(), titles);
            const TitleLinkHits links = eraseLinksByEraserTrail(*this, path, page, stroke);
            addHits(trails.back(), links);
            ++eraseCount;
        }
        // Unlike the area eraser, this kind redraws on every layer, with or without hits.
        redraw();
        break;
    }
    case StrokeKind::Ordinary:
        NOTE_LOG(INFO) << "this is normal trail";
        trail.whiteToNearWhite();
        trail.toMarkerColor();
        trail.convertColorForVersion();
        // A five star on MAINLAYER has been taken by its own case, so this renames those drawn on
        // other layers.
        if (trail.m_recogResult.predictName == kFiveStarsName) trail.m_recogResult.predictName = "others";
        createLayerImage(layerName, rotationType, false);
        append(trail);
        break;
    case StrokeKind::LineEraser: {
        NOTE_LOG(INFO) << "this trail is ERASE_LINE_COLOR_VALUE trail";
        trail.preNum = -1;
        createLayerImage(layerName, rotationType, false);
        const TrailContainer stroke = append(trail);
        if (mainLayer) {
            const TitleLinkHits titles = eraseTitlesByEraserTrail(*this, path, page, stroke);
            // Both lookups finish before any hit is recorded; their results also decide whether a
            // redraw is needed.
            const TitleLinkHits links = eraseLinksByEraserTrail(*this, path, page, stroke);
            addHits(trails.back(), titles);
            addHits(trails.back(), links);
            ++eraseCount;
            if (!titles.empty() || !links.empty()) {
                NOTE_LOG(INFO) << "clean fivestar or title, need redraw";
                redraw();
            }
        }
        NOTE_LOG(INFO) << "ERASE_LINE_COLOR_VALUE trail process end";
        break;
    }
    case StrokeKind::ClearScreen: {
        NOTE_LOG(INFO) << "this trail is CLEAN SCREEN trail";
        clearLayerImage(imageName);
        // Marked before the append, so the clear-screen stroke itself keeps its status.
        for (TrailContainer& earlier : trails) earlier.m_trailStatus = kErased;
        const TrailContainer stroke = append(trail);
        TrailList titles;
        TrailList links;
        // Runs after the marking because it is given the erased status to collect by, and the two
        // lists it fills drive the removals below.
        collectClearedTitleAndLinkTrails(trails, stroke, titles, links, kErased);
        if (!processTitleByTrails(*this, path, page, titles, TrailRecordMode::Remove)) {
            NOTE_LOG(ERROR) << "processTitleByTrails error";
            return false;
        }
        if (!processLinkByTrails(*this, path, page, links, TrailRecordMode::Remove)) {
            NOTE_LOG(ERROR) << "processLinkByTrails error";
            return false;
        }
        break;
    }
    }
    // Turns the statuses -1, -2 and -10 into the single erased value, across the whole list and
    // not just for the new stroke.
    for (TrailContainer& stroke : trails)
        if (stroke.m_trailStatus == -1 || stroke.m_trailStatus == -2 || stroke.m_trailStatus == -10)
            stroke.m_trailStatus = kErased;
    return true;
}

}  // namespace notecore
