#include "IwProcess/iwgenericsfunction/eraser_lines.h"

#include "IwProcess/iwgenericsfunction/trail_kinds.h"

#include <algorithm>
#include <limits>

namespace notecore {
namespace {

// The largest number of the strokes, taken as at least floor, plus 1; 1 when there are none.
// Numbers come from files, so the sum wraps instead of overflowing.
template <typename Iterator>
std::int64_t numberAfter(Iterator first, Iterator last, std::int64_t floor) {
    if (first == last) return 1;
    std::int64_t largest = floor;
    for (; first != last; ++first) largest = std::max<std::int64_t>(largest, first->m_trailNumInPage);
    return largest + 1;
}

constexpr std::int64_t kAnyNumber = std::numeric_limits<std::int32_t>::min();

}  // namespace

bool isEraserLine(const TrailContainer& trail) {
    return trail.penColor == kEraserLineColor && trail.penType != kEraseAreaPen &&
           trail.penType != kRegionSelectionPen && trail.m_trailStatus >= 0;
}

std::int32_t removeFirstWhiteTrail(std::list<TrailContainer>& trails) {
    const auto eraser = std::find_if(trails.begin(), trails.end(), isEraserLine);
    if (eraser == trails.end()) return 0;
    trails.erase(eraser);
    return 1;
}

std::int32_t takeFirstWhiteTrail(TrailList& trails) {
    const auto eraser = std::find_if(trails.begin(), trails.end(), isEraserLine);
    if (eraser == trails.end()) return 0;
    std::int64_t number = numberAfter(trails.begin(), eraser, kAnyNumber);
    for (auto trail = trails.erase(eraser); trail != trails.end(); ++trail) {
        trail->m_trailNumInPage = static_cast<std::int32_t>(number++);
    }
    return 1;
}

std::int32_t nextTrailNumber(const TrailList& trails) {
    return static_cast<std::int32_t>(numberAfter(trails.begin(), trails.end(), kAnyNumber));
}

std::int32_t nextTrailNumberInList(const std::list<TrailContainer>& trails) {
    return static_cast<std::int32_t>(numberAfter(trails.begin(), trails.end(), 0));
}

}  // namespace notecore
