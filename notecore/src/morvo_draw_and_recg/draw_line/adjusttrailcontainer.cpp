/*
 * Prepares, resets and logs one stroke record. The constructor and clean() share one reservation
 * step, so both leave room for new points up to a fixed limit. clean() hands back the memory of
 * every sequence it empties before reserving again, and puts the kind texts back to "none". The
 * two show methods change nothing and write the record to the log as INFO lines.
 */
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include "log/note_log.h"
#include "morvo_draw_and_recg/draw_line/trail_dump_text.h"

#include <algorithm>
#include <sstream>

namespace notecore {
namespace {

// A negative preNum is clamped to 0 first, because cast straight to size_t it would ask for an
// enormous block.
void reservePointCapacity(TrailContainer& trail) {
    // preNum may come from a file; never reserve more than a new stroke does.
    const auto capacity = static_cast<std::size_t>(std::clamp(trail.preNum, 0, TrailContainer::kDefaultPreNum));
    trail.m_points.reserve(capacity);
    trail.pressures.reserve(capacity);
    trail.angles.reserve(capacity);
    trail.flagDraw.reserve(capacity);
}

template <typename Sequence>
void release(Sequence& sequence) {
    // The temporary takes over the old buffer and frees it at the end of the statement; clear()
    // would keep the capacity.
    Sequence().swap(sequence);
}

}  // namespace

TrailContainer::TrailContainer() { reservePointCapacity(*this); }

void TrailContainer::clean() {
    release(m_points);
    release(pressures);
    release(angles);
    release(flagDraw);
    release(PointContour);
    release(m_reservedQuads);
    release(epaPoints);
    release(epaGrays);
    release(disableAreaList);
    release(m_controlNums);
    // This has to follow the releases, which drop all capacity. preNum is not reset here, so it
    // still decides the size.
    reservePointCapacity(*this);
    flagSpecial = 0;
    m_kindInfo = "none";
    m_kindBitmap = "none";
}

void TrailContainer::showValue() const {
    NOTE_LOG(INFO) << " penType is " << penType << " penColor is " << penColor << " m_thickness is " << m_thickness;
    NOTE_LOG(INFO) << " recMod  is " << recMod << " fontHeight is  " << fontHeight;
    // Pressures and angles carry counts of their own; print only the entries that exist.
    for (std::size_t index = 0; index < m_points.size(); ++index) {
        std::ostringstream line;
        line << "pk:  (x,y) (" << m_points[index].x << "," << m_points[index].y << ")";
        if (index < angles.size()) {
            line << " (anglex,angley) (" << angles[index].angleX << "," << angles[index].angleY << ")";
        }
        if (index < pressures.size()) line << " pressure is " << pressures[index];
        NOTE_LOG(INFO) << line.str();
    }
}

void TrailContainer::showTrailContourPoints() const {
    for (const auto& contour : PointContour) {
        for (const FloatPoint& point : contour) NOTE_LOG(INFO) << "[" << point.x << ", " << point.y << "]";
    }
    NOTE_LOG(INFO) << "trail rect is " << rectDumpText(m_recogResult.getRect());
}

}  // namespace notecore
