// The stroke list dump of the debug dump.

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/draw_line/trail_dump_text.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace notecore {
namespace {

// "%f" gives six decimals and no exponent, so 1.5 becomes "1.500000"; a plain stream would shorten
// large and small values. Even the largest float needs fewer than 64 characters.
std::string floatText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// Every item's values joined by ",", each item followed by "|".
template <typename Sequence, typename WriteItem>
std::string itemsText(const Sequence& items, WriteItem writeItem) {
    // Two points (1,2) and (3,4) give "1,2|3,4|". The bar follows the last item too, and an empty
    // sequence gives an empty text.
    std::ostringstream text;
    for (const auto& item : items) {
        writeItem(text, item);
        text << "|";
    }
    return text.str();
}

// Writes no comma at the end; logKindTexts adds one where its format wants it.
void writeIntPoint(std::ostream& text, const IntPoint& point) { text << point.x << "," << point.y; }

// Ends with a comma of its own, so through itemsText a point reads "1.500000,2.000000,|".
void writeFloatPointWithComma(std::ostream& text, const FloatPoint& point) {
    text << floatText(point.x) << "," << floatText(point.y) << ",";
}

void writeNumber(std::ostream& text, std::int32_t value) { text << value; }

// Writes the single values as one log line, so a stroke's head stays together when several threads
// log.
void logHeadValues(const TrailContainer& trail) {
    const RecogResultData& recog = trail.m_recogResult;
    NOTE_LOG(INFO) << " flagPenUp:" << trail.flagPenUp << " flagSpecial:" << trail.flagSpecial
                   << " preNum:" << trail.preNum << " fontHeight:" << trail.fontHeight
                   << " fontWidth:" << trail.fontWidth << " pageNum:" << trail.pageNum << " layer:" << trail.layer
                   << " penColor:" << trail.penColor << " penType:" << trail.penType << " recMod:" << trail.recMod
                   << " m_thickness:" << trail.m_thickness << " trailNum:" << trail.trailNum
                   << " flagPenUp:" << trail.flagPenUp << " emrDigitizerType:" << trail.emrDigitizerType
                   << " predictName:" << recog.predictName << " upLeftPointX:" << recog.upLeftPointX
                   << " upLeftPointY:" << recog.upLeftPointY << " keyPointX:" << recog.keyPointX
                   << " keyPointY:" << recog.keyPointY << " downRightPointX:" << recog.downRightPointX
                   << " downRightPointY:" << recog.downRightPointY << " maxX:" << trail.maxX
                   << " maxY:" << trail.maxY << " m_emrPointAxis:" << trail.m_emrPointAxis
                   << " m_mupdfChapter:" << trail.m_mupdfChapter << " m_mupdfPosition:" << trail.m_mupdfPosition
                   << " m_mupdfOffsetX:" << trail.m_mupdfOffsetX << " m_mupdfOffsetY:" << trail.m_mupdfOffsetY;
}

// Each sequence gets its own line instead of being paired by index, because their lengths may
// differ. The texts are built inside the log statements, so none of this work is done when INFO
// lines are dropped.
void logSequences(const TrailContainer& trail) {
    NOTE_LOG(INFO) << "disableAreaList:" << itemsText(trail.disableAreaList, [](std::ostream& text, const DisableArea& area) {
        // The comma goes before every value but the first, so an area ends directly at its bar.
        for (std::size_t index = 0; index < area.size(); ++index) text << (index ? "," : "") << area[index];
    });
    NOTE_LOG(INFO) << "m_points:" << itemsText(trail.m_points, writeIntPoint);
    NOTE_LOG(INFO) << "pressures:" << itemsText(trail.pressures, [](std::ostream& text, std::uint16_t value) { text << value; });
    NOTE_LOG(INFO) << "angles:" << itemsText(trail.angles, [](std::ostream& text, const AnglePair& angle) {
        text << angle.angleX << "," << angle.angleY;
    });
    NOTE_LOG(INFO) << "flagDraw:" << itemsText(trail.flagDraw, [](std::ostream& text, bool bit) { text << (bit ? 1 : 0); });
    NOTE_LOG(INFO) << "epaPoints:" << itemsText(trail.epaPoints, writeIntPoint);
    NOTE_LOG(INFO) << "epaGrays:" << itemsText(trail.epaGrays, writeNumber);
}

void logStatusValues(const TrailContainer& trail) {
    NOTE_LOG(INFO) << "m_trailStatus:" << trail.m_trailStatus;
    NOTE_LOG(INFO) << "m_copy:" << trail.m_copy;
    NOTE_LOG(INFO) << "m_trailNumInPage:" << trail.m_trailNumInPage;
    NOTE_LOG(INFO) << "m_beforeShiftAngle:" << trail.m_beforeShiftAngle;
    NOTE_LOG(INFO) << "m_afterShiftAngle:" << trail.m_afterShiftAngle;
    NOTE_LOG(INFO) << "m_beforeShiftRect:" << rectDumpText(trail.m_beforeShiftRect);
    NOTE_LOG(INFO) << "m_afterShiftRect:" << rectDumpText(trail.m_afterShiftRect);
    NOTE_LOG(INFO) << "m_controlNums:" << itemsText(trail.m_controlNums, writeNumber);
    NOTE_LOG(INFO) << "m_groupNum:" << trail.m_groupNum;
    NOTE_LOG(INFO) << "m_groupNest:" << trail.m_groupNest;
    // The cast makes the stream print a number even if the field is a byte type, which would
    // otherwise come out as a character.
    NOTE_LOG(INFO) << "m_groupEnd:" << static_cast<int>(trail.m_groupEnd);
    NOTE_LOG(INFO) << "m_beforeShiftAngle:" << trail.m_beforeShiftAngle;
    NOTE_LOG(INFO) << "m_afterShiftAngle:" << trail.m_afterShiftAngle;
    NOTE_LOG(INFO) << "m_renderFlag:" << static_cast<int>(trail.m_renderFlag);
    NOTE_LOG(INFO) << "markPenDFillDir:" << itemsText(trail.m_MarkPenDFillDir, writeFloatPointWithComma);
}

// The kind text's fields, each Base64-decoded ("none" gives an empty piece), each followed by ",".
std::string decodedKindInfo(const std::string& kindInfo) {
    // One decoder serves all fields of the text.
    const Base64Decoder codec;
    std::string text;
    for (const std::string& field : splitString(kindInfo, ",")) {
        // The comma is added for "none" as well, so every field keeps its position: "none,QQ=="
        // becomes ",A,". The "none" that clean() leaves behind gives just ",".
        if (field != "none") text += base64Decode(codec, field);
        text += ",";
    }
    return text;
}

// Writes the kind text with the points, contours and control numbers behind it. Links and titles
// share this layout and differ only in infoLabel.
void logKindTexts(const TrailContainer& trail, const char* infoLabel) {
    NOTE_LOG(INFO) << infoLabel << decodedKindInfo(trail.m_kindInfo);
    // Here each point carries a trailing comma, "1,2,|", unlike the "1,2|" of the m_points line in
    // logSequences.
    NOTE_LOG(INFO) << "pointsinfo:" << itemsText(trail.m_points, [](std::ostream& text, const IntPoint& point) {
        writeIntPoint(text, point);
        text << ",";
    });
    std::string contours;
    // The contours are run together with no mark between them; the bars only end points.
    for (const auto& contour : trail.PointContour) contours += itemsText(contour, writeFloatPointWithComma);
    NOTE_LOG(INFO) << "contoursinfo:" << contours;
    std::ostringstream controlNums;
    for (std::size_t index = 0; index < trail.m_controlNums.size(); ++index) {
        // Joined by commas with none at the end: 4 and 7 give "4,7" here, but "4|7|" in the
        // m_controlNums line of logStatusValues.
        controlNums << (index ? "," : "") << trail.m_controlNums[index];
    }
    NOTE_LOG(INFO) << "controlNums:" << controlNums.str();
}

// The bounding rectangle of the stroke's points on the portrait page of the current machine
// type, as "x,y,width,height" (all zero without points).
std::string textLinkPointsRect(const TrailContainer& trail) {
    PageSize page;
    // The orientation must be set before currentPageSize is called, because page goes into that
    // call and its width and height are used right after.
    page.orientation = kRotation0;
    currentPageSize(page);
    const std::vector<IntPoint> points = trailPointsToImage(trail, page.width, page.height, false);
    // An empty list must leave here: minmax_element would return end iterators, and reading
    // through them below is undefined.
    if (points.empty()) return rectToText(0, 0, 0, 0);
    // Left and right are iterators into points, not copies, so points must stay unchanged until
    // the text is made. Each search compares one axis only, so the four edges may come from four
    // different points.
    const auto [left, right] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; });
    // Both edge pixels belong to the rectangle, hence the + 1: x from 10 to 14 is 5 wide, and a
    // single point gives 1 x 1.
    return rectToText(left->x, top->y, right->x - left->x + 1, bottom->y - top->y + 1);
}

}  // namespace

// Size first, then the corner: x 5, y 6, width 30, height 40 gives "[30 x 40 from (5, 6)]".
// TrailContainer::showTrailContourPoints uses the same text.
std::string rectDumpText(const Rect& rect) {
    std::ostringstream text;
    text << "[" << rect.width << " x " << rect.height << " from (" << rect.x << ", " << rect.y << ")]";
    return text.str();
}

void logTrails(const TrailList& trails) {
    // With the debug dump off, the list is not walked at all, which matters because each stroke
    // costs many lines and conversions.
    if (!debugDumpEnabled()) return;
    NOTE_LOG(INFO) << "logTrails*******************************************begin";
    for (const TrailContainer& trail : trails) {
        logHeadValues(trail);
        logSequences(trail);
        logStatusValues(trail);
        // This line comes in addition to the kind texts below, not instead of them.
        if (trail.isLinkTrailType25()) NOTE_LOG(INFO) << "text link points rect:" << textLinkPointsRect(trail);
        // The link test comes first, so a stroke that passed both tests would be written once, as
        // a link.
        if (trail.isLinkTrail()) logKindTexts(trail, "linkinfo:");
        else if (trail.isTitleTrail()) logKindTexts(trail, "titleinfo:");
    }
    NOTE_LOG(INFO) << "logTrails*******************************************end";
}

}  // namespace notecore
