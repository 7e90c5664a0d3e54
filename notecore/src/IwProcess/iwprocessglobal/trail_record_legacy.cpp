/*
 * Describes each older record layout as a constant table of widths, extent and checks, and hands
 * it with the caller's bytes to readTrailRecord, which does all the parsing. The five entry points
 * differ only in the table they pass, so a change to the shared reader reaches them all.
 * Separately, legacyTrailToContainer parses nothing: it computes a star in page pixels, turns it
 * into digitizer units and fills a new stroke with it.
 */
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"

#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "IwProcess/iwprocessglobal/trail_record_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace notecore {

using namespace trail_record;

namespace {

using Extent = RecordLayout::Extent;
using AxisCheck = RecordLayout::AxisCheck;

// The three wide layouts share their per-point widths and skip the axis check; header size, extent
// and logging are what tells them apart.
constexpr RecordLayout wideLayout(std::size_t headerSize, Extent extent, bool logsFailures) {
    return {headerSize, kWidePressureSize, kWideAngleSize, kWideDrawBitSize, extent, AxisCheck::None, logsFailures,
            kReservedValueSize};
}

// Reading ends after epaGrays, so the status values and control numbers keep what the stroke held
// before. With logging off, a malformed record is reported by the -1 alone.
constexpr RecordLayout kLayout0001 = wideLayout(kRecordHeaderSize + kSpareHeaderBytes0001, Extent::ThroughEpaGrays, false);
constexpr RecordLayout kLayout0002 = wideLayout(kRecordHeaderSize, Extent::ThroughControlNums, true);
constexpr RecordLayout kLayout016 = wideLayout(kRecordHeaderSize, Extent::ThroughGroupFields, true);
constexpr RecordLayout kLayout007{kRecordHeaderSize, kPressureSize, kAngleSize, kDrawBitSize,
                                  Extent::ThroughGroupFields, AxisCheck::None, true, kReservedValueSize};
// 010 asks for 8 bytes before m_reservedValue where the current layout asks for 4.
constexpr RecordLayout kLayout010{kRecordHeaderSize, kPressureSize, kAngleSize, kDrawBitSize,
                                  Extent::ThroughTrailType, AxisCheck::Legacy, true, kReservedFlagNeeds};

// The legacy portrait page in pixels.
constexpr std::int32_t kLegacyPageWidth = 1404;
constexpr std::int32_t kLegacyPageHeight = 1872;
constexpr std::int32_t kFiveStarThickness = 100;

// Rounds halves away from zero, then clamps before the cast, because converting a double outside
// the int32 range is undefined. Both limits are exact in a double.
std::int32_t roundToInt32(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::round(value), low, high));
}

}  // namespace

std::int32_t data2Trail_0001(const unsigned char* data, std::int32_t length, TrailContainer& trail) {
    return readTrailRecord(data, length, trail, kLayout0001);
}

std::int32_t data2Trail_0002(const unsigned char* data, std::int32_t length, TrailContainer& trail) {
    return readTrailRecord(data, length, trail, kLayout0002);
}

// Unlike 0002, goes on after the control numbers: nine or more bytes left there fill the group
// fields, fewer leave them unchanged and still give 0.
std::int32_t data2Trail_016(const unsigned char* data, std::int32_t length, TrailContainer& trail) {
    return readTrailRecord(data, length, trail, kLayout016);
}

std::int32_t data2Trail_007(const unsigned char* data, std::int32_t length, TrailContainer& trail) {
    return readTrailRecord(data, length, trail, kLayout007);
}

std::int32_t data2Trail_010(const unsigned char* data, std::int32_t length, TrailContainer& trail) {
    return readTrailRecord(data, length, trail, kLayout010);
}

TrailContainer legacyTrailToContainer(std::int32_t pageNum, std::int32_t layer, const Rect& mark,
                                      const TrailList& pageTrails, std::int32_t digitizerMaxX,
                                      std::int32_t digitizerMaxY, std::int32_t drawVersion) {
    // The digitizer's x axis runs along the page's long side.
    const double scale = digitizerMaxX / static_cast<double>(kLegacyPageHeight - 1);
    // Widened to 64 bits so that the sums below cannot overflow when the mark lies near the int32
    // limits.
    const std::int64_t x = mark.x;
    const std::int64_t y = mark.y;
    const std::int64_t side = std::min(mark.width, mark.height);
    // A mark at 0, 0 with side 100 gives (50,5), (80,100), (0,40), (100,40), (20,100) and (50,5)
    // again, which closes the line. Divisions truncate before the multiplication: side 104 gives 4
    // * 20 = 80.
    const std::array<std::array<std::int64_t, 2>, 6> star{{
        {x + side / 2, y + side / 20},
        {x + 4 * (side / 5), y + side},
        {x, y + 2 * (side / 5)},
        {x + side, y + 2 * (side / 5)},
        {x + side / 5, y + side},
        {x + side / 2, y + side / 20},
    }};

    TrailContainer trail;
    // Turns the page a quarter: page y becomes digitizer x, and page x, mirrored, becomes
    // digitizer y. With digitizerMaxX 18710 the scale is 10, so page point (50,5) becomes
    // (50,13530).
    for (const auto& [pageX, pageY] : star) {
        trail.m_points.push_back({roundToInt32(static_cast<double>(pageY) * scale),
                                  roundToInt32(static_cast<double>(kLegacyPageWidth - 1 - pageX) * scale)});
        // One pressure, angle and draw bit is added per point, which keeps the four sequences the
        // same length.
        trail.pressures.push_back(0);
        trail.angles.push_back({});
        trail.flagDraw.push_back(true);
    }
    trail.m_recogResult.predictName = kFiveStarsName;
    trail.penType = 0;
    trail.penColor = 0;
    trail.m_thickness = kFiveStarThickness;
    trail.trailNum = 0;
    trail.flagSpecial = 0;
    trail.preNum = 0;
    trail.pageNum = pageNum;
    trail.layer = layer;
    trail.maxX = digitizerMaxX;
    trail.maxY = digitizerMaxY;
    trail.m_drawVersion = drawVersion;
    trail.m_reservedRatio = 1.0;
    trail.m_trailType = 0;
    trail.m_trailStatus = 0;
    trail.m_trailNumInPage = nextTrailNumber(pageTrails);
    return trail;
}

}  // namespace notecore
