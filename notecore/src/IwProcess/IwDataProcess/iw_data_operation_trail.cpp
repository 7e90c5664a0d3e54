/*
 * Keeps the title and link records of a page file in step with the strokes that drew them. The
 * eraser entry points all run through eraseByTrail, which draws the eraser into the shared
 * LASSOLAYER of IwCommon, tests each record's rectangle against it, marks the matching strokes as
 * removed and then erases the records. The process functions go the other way, from a list of
 * strokes to records that are created or erased. A record and its stroke are tied only by
 * rectangles that agree within 1. Records are erased by their position in the fetched list,
 * counted from 1, so the page's records must not change between fetching and erasing.
 */
#include "IwProcess/IwDataProcess/iw_data_operation_trail.h"

#include "IwProcess/IwDataProcess/page_annotation_rects.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/annotation_removal.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>
#include <sstream>

namespace notecore {
namespace {

// markStrokeArea fills with this value and areaHit looks for exactly this value, so the two must
// stay the same.
constexpr std::uint8_t kAreaMark = 254;

enum class Kind { Title, Link };
enum class Eraser { Area, Line };

std::string rectLine(const Rect& rect) {
    std::ostringstream text;
    writeRect(text, rect);
    return text.str();
}

// x, y, width and height of a text of at least four parts.
std::optional<Rect> recordRect(const std::string& text) {
    // Counting the parts first keeps shorter texts away from textToRect: "10,20,30" yields no
    // rectangle, and the callers then pass over that record.
    if (splitString(text, ",").size() < 4) return std::nullopt;
    return textToRect(text);
}

bool ofKind(const TrailContainer& trail, Kind kind) {
    return kind == Kind::Title ? trail.isTitleTrail() : trail.isLinkTrail();
}

PageGeometry::Size screenPageSize(const IwCommon& common) {
    return sizeOfRotation(currentGeometry(), rotationClassOf(common.rotationType));
}

// LASSOLAYER at the screen page size, 0 everywhere but the stroke's area, which holds 254.
CIMAGE* markStrokeArea(IwCommon& common, const TrailContainer& stroke, Eraser eraser) {
    // The returned image stays with common and is wiped by the next call, so a result has to be
    // read before another stroke is drawn.
    common.createLayerImage("LASSOLAYER", common.rotationType, false);
    CIMAGE* lasso = common.lassoLayerImage;
    if (!lasso) return nullptr;
    setCimageValue(lasso, 0);
    // The colour, layer and status set below are for this drawing only; working on a copy keeps
    // them off the caller's stroke.
    TrailContainer copy = stroke;
    copy.penColor = kAreaMark;
    if (eraser == Eraser::Area) {
        const std::vector<IntPoint> points = trailPointsToImage2(copy, lasso->width, lasso->height, false);
        // Without points the layer stays all 0, so areaHit finds nothing and no record is touched.
        if (points.empty()) return lasso;
        std::vector<cv::Point> polygon;
        polygon.reserve(points.size());
        for (const IntPoint& point : points) polygon.emplace_back(point.x, point.y);
        // The polygon is drawn through the Mat while lasso is what gets returned, so the Mat has
        // to share lasso's pixels. LINE_8 draws without smoothing, which leaves only 0 and 254 in
        // the layer.
        cv::Mat layer = cimage2Mat(lasso);
        cv::fillPoly(layer, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(kAreaMark), cv::LINE_8);
        return lasso;
    }
    // The eraser's path as an ordinary stroke of MAINLAYER would be drawn.
    copy.disableAreaList.clear();
    // These values replace whatever the eraser stroke carried. Status 0 is what this file gives a
    // live stroke, while a negative one marks it as removed.
    copy.m_renderFlag = 1;
    copy.penType = 0;
    copy.m_trailStatus = 0;
    copy.layer = 0;
    redrawTrail(lasso, copy, "MAINLAYER", 1, 0, 0, false);
    return lasso;
}

// The first pixel of exactly 254 in the rectangle widened by 2 before and 4 after, column by
// column.
std::optional<std::pair<int, int>> areaHit(const CIMAGE& lasso, const PageGeometry::Size& size, const Rect& rect) {
    // The right and bottom bounds are exclusive: x 100 with width 50 scans columns 98 to 153.
    // Clamping to the image as well as the page keeps the pixel index inside the buffer when the
    // two sizes differ.
    const int right = std::min({rect.x + rect.width + 4, size.width, int(lasso.width)});
    const int bottom = std::min({rect.y + rect.height + 4, size.height, int(lasso.height)});
    for (int x = std::max(rect.x - 2, 0); x < right; ++x)
        for (int y = std::max(rect.y - 2, 0); y < bottom; ++y)
            if (lasso.p[std::size_t(y) * std::size_t(lasso.lineBytes) + std::size_t(x)] == kAreaMark)
                return std::pair{x, y};
    return std::nullopt;
}

// Marks the first live stroke of the kind whose rectangle is within 1 of rect; its number.
std::optional<std::int32_t> markMatchingStroke(TrailList& trails, Kind kind, const Rect& rect) {
    // Passing over strokes with a negative status lets two records with the same rectangle claim
    // two different strokes, because the first match is already marked when the second record is
    // looked up.
    for (TrailContainer& trail : trails) {
        if (!ofKind(trail, kind) || trail.m_trailStatus < 0) continue;
        const Rect shadow = trailRectFromText(trail);
        NOTE_LOG(INFO) << "shadowRect:" << rectLine(shadow);
        if (!shadow.nearlyEquals(rect, 1)) continue;
        // The mark is set in the page's own list before any record is erased; eraseByTrail takes
        // it back if erasing fails.
        trail.m_trailStatus = -1;
        return trail.m_trailNumInPage;
    }
    return std::nullopt;
}

struct Removal {
    Kind kind;
    Eraser eraser;
};

std::int32_t removeRecords(IwCommon& common, const std::string& path, std::int32_t page, Kind kind,
                           const std::string& positions) {
    // Links are erased with the same last argument, 0, that fetchPageLinkRects gets where the
    // positions are counted. Keep the two equal, or a position may name another record.
    const DirtyPair dirty{common.dirtyFlag, common.dirtyPages};
    return kind == Kind::Title ? eraseTitlesByPage(dirty, path, page, positions)
                               : eraseLinksByPage(dirty, path, page, positions, 0);
}

// Erases the records the stroke touches and returns pairs of record position and stroke number. An
// empty result stands for nothing hit as well as for a failure, so only the log tells them apart.
TitleLinkHits eraseByTrail(IwCommon& common, const std::string& path, std::int32_t page, const TrailContainer& stroke,
                           Removal removal) {
    IwPageFeature pageRecord;
    // Only titles under an area eraser have their rectangles converted to the screen, so only they
    // need the page record; the other combinations use the rectangles as fetched.
    const bool convert = removal.kind == Kind::Title && removal.eraser == Eraser::Area;
    if (convert) {
        IwFileLoad load;
        if (!load.init_fileload(path)) {
            NOTE_LOG(ERROR) << "init_fileload error";
            return {};
        }
        IwFileIndexModule index;
        IwFileFeature feature;
        // The strokes are left out of the read since only the page's orientation and machine type
        // are used below.
        if (load.fetchIndexFilefeaPagefea(index, feature, pageRecord, page, PageFeatureMask::allButStrokes()) != 0) {
            NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
            return {};
        }
    }
    const PageGeometry::Size size = screenPageSize(common);
    const std::vector<std::string> rects =
        removal.kind == Kind::Title ? fetchPageTitleRects(path, page) : fetchPageLinkRects(path, page, 0);
    if (rects.empty()) {
        if (removal.eraser == Eraser::Area) NOTE_LOG(INFO) << (removal.kind == Kind::Title ? "no titles" : "no links");
        return {};
    }
    if (removal.eraser == Eraser::Line && removal.kind == Kind::Title)
        DEBUGLOG(__FILE__, __LINE__, true, "title nums", std::to_string(rects.size()));

    TitleLinkHits hits;
    // The index runs over all fetched records, including those skipped, because index + 1 has to
    // remain the record's place in the page. If the second of three is unreadable and the third is
    // hit, the position is still 3.
    for (std::size_t index = 0; index < rects.size(); ++index) {
        std::optional<Rect> rect = recordRect(rects[index]);
        if (!rect) continue;
        // Overwriting the rectangle puts both the pixel test and the later comparison with the
        // strokes into screen coordinates.
        if (convert)
            *rect = pageRectToScreenRect(*rect, pageRecord.m_orientation, common.rotationType,
                                         pageRecord.m_pagemachinetype, machineTypeName(currentGeometry().machineType));
        const CIMAGE* lasso = markStrokeArea(common, stroke, removal.eraser);
        if (!lasso) continue;
        bool hit = false;
        if (removal.eraser == Eraser::Area) {
            if (const auto pixel = areaHit(*lasso, size, *rect)) {
                NOTE_LOG(INFO) << (removal.kind == Kind::Title ? "TITLE ERASA AREA." : "LINK ERASA AREA.") << " ("
                               << pixel->first << ", " << pixel->second << ")";
                hit = true;
            }
        } else {
            hit = hasBlankInRect(lasso, size.width, size.height, *rect);
            DEBUGLOG(__FILE__, __LINE__, true, "LASSOCIMAGE:",
                     std::to_string(lasso->width) + " x " + std::to_string(lasso->height));
        }
        if (!hit) continue;
        NOTE_LOG(INFO) << "RectlUp0:" << rectLine(*rect);
        // A touched record counts only if a live stroke of its kind matches. Otherwise it is not
        // added to the positions and stays in the file, so no record goes without its stroke.
        if (const auto number = markMatchingStroke(common.trails, removal.kind, *rect))
            hits.emplace_back(std::int32_t(index) + 1, *number);
    }

    // Hits on the first and third record give "1,3", the form the erase functions are handed.
    std::string positions;
    for (const auto& hit : hits) positions += (positions.empty() ? "" : ",") + std::to_string(hit.first);
    NOTE_LOG(INFO) << (removal.kind == Kind::Title ? "delete title nums:" : "delete link nums:") << positions;
    // With no positions the function returns before the file is changed.
    if (positions.empty()) return hits;
    if (removeRecords(common, path, page, removal.kind, positions) == 0) return hits;
    // The strokes were marked before the records were erased, so a failure has to undo the marks.
    // They are found again by their number in the page, and the caller gets an empty list so that
    // it does not treat them as erased.
    NOTE_LOG(ERROR) << (removal.kind == Kind::Title ? "eraseTitlesByPage error" : "eraseLinksByPage error");
    // The records stay, so their strokes stay live.
    for (TrailContainer& trail : common.trails)
        if (std::any_of(hits.begin(), hits.end(), [&](const auto& hit) { return hit.second == trail.m_trailNumInPage; }))
            trail.m_trailStatus = 0;
    return {};
}

// The positions of the records whose rectangles are within 1 of a kept rectangle, once per
// match.
std::string matchedPositions(const std::vector<std::string>& records, const std::vector<Rect>& kept) {
    // A record at (10, 10) matches a kept rectangle of the same size at (11, 10), but not one at
    // (12, 10). Two kept rectangles near record 2 give "2,2".
    std::string positions;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const std::optional<Rect> record = recordRect(records[index]);
        if (!record) continue;
        for (const Rect& rect : kept)
            if (record->nearlyEquals(rect, 1)) positions += (positions.empty() ? "" : ",") + std::to_string(index + 1);
    }
    return positions;
}

// Records for the strokes of the kind, in list order, up to the first failure.
bool createRecordsOfKind(IwCommon& common, const std::string& path, std::int32_t page, const TrailList& strokes,
                         Kind kind) {
    // Records made before a failure are not taken back, so a false result can leave the first part
    // of the list with records and the rest without.
    IwFileAdd add;
    for (const TrailContainer& stroke : strokes) {
        if (!ofKind(stroke, kind)) continue;
        const std::int32_t status = kind == Kind::Title ? add.createPageTitle(common, path, page, stroke)
                                                        : add.createPageLink(common, path, page, stroke);
        if (status != 0) {
            NOTE_LOG(ERROR) << "createPageTitle error";
            return false;
        }
    }
    return true;
}

}  // namespace

// The size comes before the position: x 10, y 30, width 50 and height 20 print as "[50 x 20 from
// (10, 30)]".
std::ostream& writeRect(std::ostream& stream, const Rect& rect) {
    return stream << "[" << rect.width << " x " << rect.height << " from (" << rect.x << ", " << rect.y << ")]";
}

TitleLinkHits eraseTitlesByAreaTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                     const TrailContainer& stroke) {
    return eraseByTrail(common, path, page, stroke, {Kind::Title, Eraser::Area});
}

TitleLinkHits eraseLinksByAreaTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                    const TrailContainer& stroke) {
    return eraseByTrail(common, path, page, stroke, {Kind::Link, Eraser::Area});
}

TitleLinkHits eraseTitlesByEraserTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                       TrailContainer stroke) {
    return eraseByTrail(common, path, page, stroke, {Kind::Title, Eraser::Line});
}

TitleLinkHits eraseLinksByEraserTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                      TrailContainer stroke) {
    return eraseByTrail(common, path, page, stroke, {Kind::Link, Eraser::Line});
}

// Gives every stroke listed in clearScreen the new status and hands copies of the titles and links
// among them to the caller. Both lists are appended to, not emptied, so the logged numbers include
// what they held before.
void collectClearedTitleAndLinkTrails(TrailList& trails, const TrailContainer& clearScreen, TrailList& titles,
                                      TrailList& links, std::int32_t status) {
    const auto& listed = clearScreen.m_controlNums;
    for (TrailContainer& trail : trails) {
        if (std::find(listed.begin(), listed.end(), trail.m_trailNumInPage) == listed.end()) continue;
        // The status is set before the stroke is copied, so the copies carry it too. Listed
        // strokes that are neither title nor link also get it.
        trail.m_trailStatus = status;
        if (trail.isTitleTrail())
            titles.push_back(trail);
        else if (trail.isLinkTrail())
            links.push_back(trail);
    }
    NOTE_LOG(INFO) << "title trails num:" << titles.size() << " link trails num:" << links.size();
}

// Creates title records for the title strokes, or, in any mode but Create, erases the records that
// match them.
bool processTitleByTrails(IwCommon& common, const std::string& path, std::int32_t page, const TrailList& strokes,
                          TrailRecordMode mode) {
    if (mode == TrailRecordMode::Create) return createRecordsOfKind(common, path, page, strokes, Kind::Title);
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return false;
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature pageRecord;
    if (load.fetchIndexFilefeaPagefea(index, feature, pageRecord, page, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
        return false;
    }
    const std::vector<std::string> records = fetchPageTitleRects(path, page);
    // Despite its name, kept collects the rectangles whose records are to be erased, not those
    // that stay.
    std::vector<Rect> kept;
    for (const TrailContainer& stroke : strokes) {
        // The status of a stroke is not looked at here, so strokes already marked as removed still
        // lead to their records.
        if (!stroke.isTitleTrail()) continue;
        // This is the reverse of the conversion in eraseByTrail: the strokes' screen rectangles
        // are brought to the page's orientation and machine type, and the records are compared as
        // stored. Source and target arguments must not be swapped.
        const Rect rect = screenRectToPageRect(trailRectFromText(stroke), common.rotationType, pageRecord.m_orientation,
                                               machineTypeName(currentGeometry().machineType),
                                               pageRecord.m_pagemachinetype, common.screenRect);
        NOTE_LOG(INFO) << "deletleTitleByTrails :" << rectLine(rect);
        kept.push_back(rect);
    }
    const std::string positions = matchedPositions(records, kept);
    NOTE_LOG(INFO) << "delete title num:" << positions;
    if (removeRecords(common, path, page, Kind::Title, positions) != 0) {
        NOTE_LOG(ERROR) << "eraseTitlesByPage error";
        return false;
    }
    return true;
}

// The link counterpart of processTitleByTrails. Link rectangles are compared without conversion,
// so no page record is loaded first.
bool processLinkByTrails(IwCommon& common, const std::string& path, std::int32_t page, const TrailList& strokes,
                         TrailRecordMode mode) {
    if (mode == TrailRecordMode::Create) return createRecordsOfKind(common, path, page, strokes, Kind::Link);
    // The position of a link is its place in this list, so the list is passed on whole, and
    // matchedPositions skips unreadable entries without renumbering the rest.
    const std::vector<std::string> records = fetchPageLinkRects(path, page, 0);
    std::vector<Rect> kept;
    for (const TrailContainer& stroke : strokes) {
        if (!stroke.isLinkTrail()) continue;
        const Rect rect = trailRectFromText(stroke);
        NOTE_LOG(INFO) << "deletle link rect:" << rectLine(rect);
        kept.push_back(rect);
    }
    const std::string positions = matchedPositions(records, kept);
    NOTE_LOG(INFO) << "delete link num:" << positions;
    if (removeRecords(common, path, page, Kind::Link, positions) != 0) {
        NOTE_LOG(ERROR) << "eraseLinksByPage error";
        return false;
    }
    return true;
}

}  // namespace notecore
