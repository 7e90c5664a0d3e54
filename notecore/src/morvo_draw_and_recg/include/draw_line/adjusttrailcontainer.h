#pragma once
// One stroke of a note or mark page as the library holds it: the pen points with their
// pressures, angles and draw bits, contours, recognition result, pen and page attributes, kind
// number and kind texts, and the values the tablet stores with every stroke. A stroke owns all
// its sequences by value; copies are deep. Its record form is in
// IwProcess/iwprocessglobal/trail_record.h.

#include "morvo_draw_and_recg/include/basestruct.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

class NOTECORE_API TrailContainer {
public:
    // Capacity reserved in each per-point sequence of a new stroke.
    static constexpr std::int32_t kDefaultPreNum = 5000;

    // Every member at its default; kDefaultPreNum entries reserved per point sequence.
    TrailContainer();
    // Every member at its default and nothing reserved: the stroke a record is read into, whose
    // sequences the reader sizes to the record's counts.
    struct Unreserved {};
    explicit TrailContainer(Unreserved) {}

    // Empties and releases the point data, contours and reserved sequences, reserves the
    // per-point capacity again (preNum clamped to 0..kDefaultPreNum), clears flagSpecial and
    // resets both kind texts to "none". Pen, page and kind attributes stay.
    void clean();

    // The record size of this stroke in bytes (unsigned 32-bit arithmetic).
    std::int32_t dataSize() const;

    // Kind tests by m_trailType (see IwProcess/iwgenericsfunction/trail_kinds.h).
    bool isTitleTrail() const;
    bool isLinkTrail() const;
    bool isLinkTrailType25() const;

    // Colour rewrites of a new ordinary stroke, applied in this order.
    void whiteToNearWhite();        // 255 -> 254
    void toMarkerColor();           // pen types 5 and 11: 0 -> 1, 48 -> 49, 80 -> 81
    void convertColorForVersion();  // 48, 49, 80, 81 -> 157, 158, 201, 202

    // The kind text of a title stroke in the form of files from 20230015 on: the kind number
    // renumbered (upgradedTitleStyle), field 3 set to it, the first 14 fields kept. A title
    // text of fewer than 14 fields leaves the stroke unchanged (warning); other strokes too.
    // Defined in IwProcess/iwgenericsfunction/trail_upgrades.cpp.
    void upgradeTitleText();

    // INFO lines of the pen values and of every point with the angle and pressure it has.
    void showValue() const;
    // INFO lines of every contour point, then the stroke's rectangle.
    void showTrailContourPoints() const;

    std::vector<IntPoint> m_points;
    std::vector<std::uint16_t> pressures;
    std::vector<AnglePair> angles;
    std::vector<bool> flagDraw;
    std::vector<std::vector<FloatPoint>> PointContour;
    std::vector<ReservedQuad> m_reservedQuads;
    std::vector<IntPoint> epaPoints;
    std::vector<std::int32_t> epaGrays;
    // m_trailNumInPage values of other strokes this one refers to (kept eraser lines).
    std::vector<std::int32_t> m_reservedNums;
    std::vector<FloatPoint> m_MarkPenDFillDir;
    std::int32_t m_pageWidth = 1404;
    std::int32_t m_pageHeight = 1872;
    double m_reservedRatio = 1.0;
    RecogResultData m_recogResult;
    std::vector<DisableArea> disableAreaList;
    std::int32_t emrDigitizerType = -1;
    std::uint8_t m_renderFlag = 1;
    std::uint8_t m_reservedFlag = 0;
    std::int32_t m_reservedValue = 0;
    std::int32_t penType = 0;
    std::int32_t penColor = 0;  // 255: an eraser line
    std::int32_t m_thickness = 0;
    std::int32_t recMod = 0;
    std::int32_t fontWidth = 32;
    std::int32_t fontHeight = 32;
    std::int32_t flagPenUp = 0;
    std::int32_t pageNum = 0;
    std::int32_t trailNum = 0;
    std::int32_t flagSpecial = 0;
    std::int32_t preNum = kDefaultPreNum;
    std::int32_t layer = 0;
    std::int32_t maxX = 0;  // digitizer x range of m_points
    std::int32_t maxY = 0;  // digitizer y range of m_points
    std::string m_reservedText;
    std::int32_t m_emrPointAxis = 1;  // orientation of the digitizer axes, 0 to 3
    std::int32_t m_mupdfChapter = 0;
    std::int32_t m_mupdfPosition = 0;
    std::int32_t m_mupdfOffsetX = 0;
    std::int32_t m_mupdfOffsetY = 0;
    std::int32_t m_trailNumInPage = 0;
    std::int32_t m_reservedIndex = -1;  // m_trailNumInPage of a stroke referred to, -1 for none
    std::vector<std::int32_t> m_controlNums;
    std::int32_t m_trailStatus = 0;  // negative: not drawn
    std::int32_t m_copy = 0;
    Rect m_beforeShiftRect{0, 0, 1, 1};
    std::int32_t m_beforeShiftAngle = 0;
    Rect m_afterShiftRect{0, 0, 1, 1};
    std::int32_t m_afterShiftAngle = 0;
    std::string m_kindInfo = "none";    // comma-separated kind text of title and link strokes
    std::string m_kindBitmap = "none";  // the stroke's own RLE-coded bitmap (any bytes)
    std::string m_reservedData;         // any bytes
    std::int32_t m_groupNum = 0;
    std::int32_t m_groupNest = 0;
    std::int32_t m_trailType = 0;  // stroke kind number
    std::int32_t m_drawVersion = 1;
    std::uint8_t m_groupEnd = 0;
    std::uint8_t m_reservedByte = 0;

    friend bool operator==(const TrailContainer&, const TrailContainer&) = default;
};

// A page's strokes in drawing order, owned by value.
using TrailList = std::vector<TrailContainer>;

// Maps every point of the stroke into an image of width x height by its m_emrPointAxis and
// resizes output to the points. Width or height below 1, a zero maxX or maxY, or an unknown
// axis log an error (each the first time per run) and leave output as it was (unknown axis:
// resized). A lastIndexFlag other than 0 scales onto the last column and row (width - 1,
// height - 1), 0 onto width and height. The result is always false; output is the result.
NOTECORE_API bool mappingTrailPoints2imageSize(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                               std::vector<IntPoint>& output, std::int32_t lastIndexFlag);
// The same without rounding, in double precision, stored as floats.
NOTECORE_API bool mappingTrailPoints2imageSize(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                               std::vector<FloatPoint>& output, std::int32_t lastIndexFlag);

// Points in the stroke's digitizer space (its contours) mapped as the float form maps its
// m_points (lastIndexFlag 0).
std::vector<FloatPoint> mapDigitizerPointsToImage(const TrailContainer& trail, const std::vector<FloatPoint>& points,
                                                  std::int32_t width, std::int32_t height);

// The stroke's points in an image of width x height; with dropOutside, points past the last
// column or row are removed (negative ones stay).
std::vector<IntPoint> trailPointsToImage(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                         bool dropOutside);
// The form page editing calls; the same mapping.
std::vector<IntPoint> trailPointsToImage2(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                          bool dropOutside);

// Sets page width, height and render flag on every stroke; both values of the last argument
// give the same result.
void setTrailsPageSize(TrailList& trails, std::int32_t width, std::int32_t height, std::uint8_t renderFlag, bool flag);

// The first five points of the stroke and value into out. With fewer than five points only
// out.value is set, an error logged and false returned.
bool copyTrailHeadPoints(FiveStarMark& out, const TrailContainer& trail, std::int32_t value);

// While the debug dump is on: INFO lines of every stroke's values, between a begin and an end
// line.
void logTrails(const TrailList& trails);

}  // namespace notecore
