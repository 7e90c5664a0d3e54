// Redrawing a layer image from the page's strokes.

#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/note_clock.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace notecore {
namespace {

// The position in this list is the layer number that redrawTrail compares with a stroke's layer,
// so the order must not change.
constexpr std::array<std::string_view, 5> kLayerNames = {"MAINLAYER", "LAYER1", "LAYER2", "LAYER3", "BGLAYER"};
// A stroke's m_thickness is in hundredths of a pixel.
constexpr double kThicknessUnit = 100.0;
constexpr std::int32_t kEraserMarker = -3;

// Pens left out when a whole layer is redrawn. redrawTrail does not test for kEraserSelectionPen
// itself, so a direct call can still draw such a stroke.
bool isSkippedPen(std::int32_t penType) {
    return penType == kEraseAreaPen || penType == kRegionSelectionPen || penType == kEraserSelectionPen;
}

bool isUndrawnEraserLine(const TrailContainer& trail) {
    if (trail.penColor != kEraserLineColor) return false;
    return trail.penType == 1 || (trail.penType == 0 && trail.trailNum == kEraserMarker && trail.preNum == kEraserMarker);
}

struct Placement {
    std::int32_t scale;
    std::int32_t offsetX;
    std::int32_t offsetY;
    cv::Point place(double x, double y) const {
        // Scaling and rounding come first, so the offsets are in pixels of the scaled image: x
        // 10.3 at scale 2 with offset 5 gives 21 + 5 = 26.
        return {static_cast<int>(std::lround(x * scale)) + offsetX, static_cast<int>(std::lround(y * scale)) + offsetY};
    }
};

// Fills the contours, or strokes the drawn points, in the stroke's grey code; exact codes, no
// anti-aliasing.
void drawInk(cv::Mat& layer, const TrailContainer& trail, const Placement& placement) {
    const cv::Scalar code(std::clamp(trail.penColor, 0, 255));
    if (!trail.PointContour.empty()) {
        for (const auto& contour : trail.PointContour) {
            std::vector<cv::Point> polygon;
            for (const FloatPoint& point : mapDigitizerPointsToImage(trail, contour, trail.m_pageWidth, trail.m_pageHeight)) {
                polygon.push_back(placement.place(point.x, point.y));
            }
            // Each contour is filled in a call of its own. Passed together, overlapping contours
            // would cancel out under fillPoly's even-odd rule and leave holes.
            if (!polygon.empty()) cv::fillPoly(layer, std::vector<std::vector<cv::Point>>{polygon}, code, cv::LINE_8);
        }
        return;
    }
    std::vector<IntPoint> mapped;
    mappingTrailPoints2imageSize(trail, trail.m_pageWidth, trail.m_pageHeight, mapped, 0);
    std::vector<cv::Point> line;
    for (std::size_t index = 0; index < mapped.size(); ++index) {
        // Points without a set flag, or beyond the end of flagDraw, are dropped, and the line then
        // joins the drawn points on either side directly.
        if (index < trail.flagDraw.size() && trail.flagDraw[index]) line.push_back(placement.place(mapped[index].x, mapped[index].y));
    }
    if (line.empty()) return;
    // A thickness of 250 at scale 2 gives 5 pixels. A thickness of 40 at scale 1 rounds to 0 and
    // is raised to 1, as OpenCV rejects a line of width 0.
    const int width = std::max(1, static_cast<int>(std::lround(trail.m_thickness * placement.scale / kThicknessUnit)));
    if (line.size() == 1) cv::line(layer, line.front(), line.front(), code, width, cv::LINE_8);
    else cv::polylines(layer, line, false, code, width, cv::LINE_8);
}

}  // namespace

std::int32_t layerIndexOfName(const std::string& layerName) {
    const auto found = std::find(kLayerNames.begin(), kLayerNames.end(), layerName);
    // An unknown name gives 0, the same as "MAINLAYER".
    return found == kLayerNames.end() ? 0 : static_cast<std::int32_t>(found - kLayerNames.begin());
}

void redrawTrail(CIMAGE* image, TrailContainer& trail, const std::string& layerName, std::int32_t scale,
                 std::int32_t offsetX, std::int32_t offsetY, bool mark) {
    if (trail.m_trailStatus < 0 || trail.layer != layerIndexOfName(layerName)) return;
    if (trail.penType == kEraseAreaPen || trail.penType == kRegionSelectionPen || isUndrawnEraserLine(trail)) return;
    // Sub-kind-24 links carry a bitmap of their own, and sub-kind-25 links are drawn by their
    // owners; neither goes into the layer.
    if (isLinkSubKind24(trail) || trail.isLinkTrailType25()) return;
    // Nothing is copied back after drawing, so this relies on the Mat sharing the image's pixels.
    // Only one-channel, 8-bit images are drawn on, since the ink is a single grey code.
    cv::Mat layer = cimage2Mat(image);
    if (layer.empty() || layer.type() != CV_8UC1) return;
    try {
        drawInk(layer, trail, Placement{scale, offsetX, offsetY});
    } catch (const cv::Exception& error) {
        // The exception stops here, so one stroke that OpenCV rejects does not keep redrawTrails
        // from going on to the next.
        NOTE_LOG(ERROR) << "redrawTrail draw failed: " << error.what();
    }
    // Drawing with an offset leaves the flag as it was, even when mark is set.
    if (offsetX == 0 && offsetY == 0 && mark) trail.m_renderFlag = 1;
}

void redrawTrails(CIMAGE* image, TrailList& trails, const std::string& layerName, std::int32_t scale,
                  std::int32_t offsetX, std::int32_t offsetY, bool mark) {
    // The background layer is left entirely alone; returning later would blank it.
    if (layerName == "BGLAYER") return;
    const WallTime start = noteClock().now();
    // Blanking must come before the loop, so that strokes no longer in the list vanish. Strokes
    // are then drawn in list order, later ones over earlier ones.
    setCimageValue(image, 255);
    for (TrailContainer& trail : trails) {
        if (isSkippedPen(trail.penType) || trail.m_trailStatus < 0) continue;
        redrawTrail(image, trail, layerName, scale, offsetX, offsetY, mark);
    }
    NOTE_LOG(INFO) << log::costTime("redrawTrails", start);
}

}  // namespace notecore
