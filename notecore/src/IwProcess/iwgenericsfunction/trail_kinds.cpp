/*
 * Tells stroke kinds apart by checking the type number against closed ranges; the tests on a
 * stroke pass its m_trailType to the same checks, so both forms answer alike.
 */
#include "IwProcess/iwgenericsfunction/trail_kinds.h"

namespace notecore {
namespace {

constexpr bool inRange(std::int32_t value, std::int32_t first, std::int32_t last) {
    return value >= first && value <= last;
}

}  // namespace

bool isTitleTrailType(std::int32_t trailType) { return inRange(trailType, 1000000, 1255255); }
bool isLinkTrailType(std::int32_t trailType) { return inRange(trailType, 20000000, 26000000); }
bool isLinkTrailType24(std::int32_t trailType) { return inRange(trailType, 24000000, 24000003); }

// Both new numbers lie in the title range, so a renumbered stroke is still a title, and neither is
// a case here, so a second call changes nothing.
std::int32_t upgradedTitleStyle(std::int32_t style) {
    if (style == 1048254) return 1157254;
    if (style == 1080000) return 1201000;
    return style;
}

bool isTrailType5M(const TrailContainer& trail) { return inRange(trail.m_trailType, 5000000, 5002000); }
bool isLinkSubKind24(const TrailContainer& trail) { return isLinkTrailType24(trail.m_trailType); }

bool TrailContainer::isTitleTrail() const { return isTitleTrailType(m_trailType); }
bool TrailContainer::isLinkTrail() const { return isLinkTrailType(m_trailType); }
bool TrailContainer::isLinkTrailType25() const { return inRange(m_trailType, 25000000, 25000003); }

}  // namespace notecore
