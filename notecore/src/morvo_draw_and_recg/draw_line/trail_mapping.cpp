// Digitizer points of a stroke in image pixels, page sizes on a stroke list and the head points
// of a five-star stroke.

#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace notecore {
namespace {

// Each mapping message is logged the first time per run only, per form.
struct OnceFlags {
    std::atomic<bool> badImage{false};
    std::atomic<bool> zeroRange{false};
    std::atomic<bool> badAxis{false};
};

// The integer and float overloads keep separate flags, so a message already logged through one
// form still appears once through the other. The flags belong to the process, not to a stroke: a
// second damaged stroke logs nothing new.
OnceFlags integerFormFlags;
OnceFlags floatFormFlags;

// exchange sets the flag and returns its former value in one atomic step, so of several threads
// arriving together exactly one logs.
void logOnce(std::atomic<bool>& logged, const char* message) {
    if (!logged.exchange(true)) NOTE_LOG(ERROR) << message;
}

// Values from damaged files may map far outside int32; they saturate instead of overflowing.
std::int32_t toInt32(double value) {
    // A double holds both int32 limits exactly. The clamp has to come before the cast, because
    // casting a double outside the int32 range is undefined behaviour.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

struct IntegerForm {
    using Point = IntPoint;
    // Halves round away from zero. The mirrored axes round the scaled value before subtracting it:
    // 10 - round(2.5) is 7, while round(10 - 2.5) would be 8.
    static double scaled(double value) { return std::round(value); }
    static Point point(double x, double y) { return {toInt32(x), toInt32(y)}; }
    static OnceFlags& flags() { return integerFormFlags; }
};

struct FloatForm {
    using Point = FloatPoint;
    static double scaled(double value) { return value; }
    static Point point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }
    static OnceFlags& flags() { return floatFormFlags; }
};

// Maps input, points in the stroke's digitizer space, by the stroke's range and axis.
template <typename Form, typename Input>
bool mapPoints(const TrailContainer& trail, const std::vector<Input>& input, std::int32_t width, std::int32_t height,
               std::vector<typename Form::Point>& output, std::int32_t lastIndexFlag) {
    OnceFlags& flags = Form::flags();
    if (width < 1 || height < 1) {
        logOnce(flags.badImage, "cimage==NULL || cimage->p==NULL");
        return false;
    }
    // Every axis case divides by both ranges, so both must be non-zero whatever the axis.
    // Returning before the resize keeps the caller's output intact.
    if (trail.maxX == 0 || trail.maxY == 0) {
        logOnce(flags.zeroRange, "error ,   trailContainer.maxX==0 || trailContainer.maxY==0");
        return false;
    }
    const double w = width;
    const double h = height;
    // With width 1404, a point at x == maxX on axis 0 lands on 1404 when the flag is 0, one past
    // the last column, and on 1403 otherwise.
    const double lastX = lastIndexFlag != 0 ? w - 1 : w;
    const double lastY = lastIndexFlag != 0 ? h - 1 : h;
    const double maxX = trail.maxX;
    const double maxY = trail.maxY;
    output.resize(input.size());
    for (std::size_t index = 0; index < input.size(); ++index) {
        const double x = input[index].x;
        const double y = input[index].y;
        switch (trail.m_emrPointAxis) {
        case 0:
            output[index] = Form::point(Form::scaled(x * lastX / maxX), Form::scaled(y * lastY / maxY));
            break;
        // Axes 1 and 3 swap the coordinates: digitizer y, divided by maxY, gives the column and x,
        // divided by maxX, the row.
        case 1:  // the subtrahend is the last column whatever the flag
            output[index] = Form::point((w - 1) - Form::scaled(y * lastX / maxY), Form::scaled(x * lastY / maxX));
            break;
        case 2:
            output[index] = Form::point(lastX - Form::scaled(x * lastX / maxX), lastY - Form::scaled(y * lastY / maxY));
            break;
        case 3:
            output[index] = Form::point(Form::scaled(y * lastX / maxY), lastY - Form::scaled(x * lastY / maxX));
            break;
        // Reached at the first point, so an empty stroke with an unknown axis logs nothing.
        // Elements the resize added stay (0, 0).
        default:
            logOnce(flags.badAxis, "bad coordinateOrigin");
            return false;
        }
    }
    return false;
}

}  // namespace

bool mappingTrailPoints2imageSize(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                  std::vector<IntPoint>& output, std::int32_t lastIndexFlag) {
    return mapPoints<IntegerForm>(trail, trail.m_points, width, height, output, lastIndexFlag);
}

bool mappingTrailPoints2imageSize(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                  std::vector<FloatPoint>& output, std::int32_t lastIndexFlag) {
    return mapPoints<FloatForm>(trail, trail.m_points, width, height, output, lastIndexFlag);
}

std::vector<FloatPoint> mapDigitizerPointsToImage(const TrailContainer& trail, const std::vector<FloatPoint>& points,
                                                  std::int32_t width, std::int32_t height) {
    // Starts empty, so a rejected size or range returns no points, while an unknown axis returns
    // one (0, 0) for each input point.
    std::vector<FloatPoint> mapped;
    mapPoints<FloatForm>(trail, points, width, height, mapped, 0);
    return mapped;
}

std::vector<IntPoint> trailPointsToImage(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                         bool dropOutside) {
    std::vector<IntPoint> points;
    mappingTrailPoints2imageSize(trail, width, height, points, 0);
    if (dropOutside) {
        // Removal closes the gaps, so after it an index no longer matches the stroke's pressures,
        // angles or flagDraw. Width 1404 keeps column 1403 and drops 1404.
        std::erase_if(points, [&](const IntPoint& point) { return point.x > width - 1 || point.y > height - 1; });
    }
    return points;
}

std::vector<IntPoint> trailPointsToImage2(const TrailContainer& trail, std::int32_t width, std::int32_t height,
                                          bool dropOutside) {
    return trailPointsToImage(trail, width, height, dropOutside);
}

// The points stay in digitizer units; only a later mapping onto the new page size moves them.
void setTrailsPageSize(TrailList& trails, std::int32_t width, std::int32_t height, std::uint8_t renderFlag, bool) {
    for (TrailContainer& trail : trails) {
        trail.m_pageWidth = width;
        trail.m_pageHeight = height;
        trail.m_renderFlag = renderFlag;
    }
}

bool copyTrailHeadPoints(FiveStarMark& out, const TrailContainer& trail, std::int32_t value) {
    out.value = value;
    constexpr std::size_t kHeadPoints = 5;
    if (trail.m_points.size() < kHeadPoints) {
        NOTE_LOG(ERROR) << "trailcontainer m_points num error";
        return false;
    }
    // Coordinates are copied unmapped, in digitizer units; the fifth point fills slots 8 and 9,
    // the last of the ten.
    for (std::size_t index = 0; index < kHeadPoints; ++index) {
        out.headPoints[2 * index] = trail.m_points[index].x;
        out.headPoints[2 * index + 1] = trail.m_points[index].y;
    }
    return true;
}

}  // namespace notecore
