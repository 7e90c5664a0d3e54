#include "IwProcess/iwgenericsfunction/five_star_strokes.h"

#include "log/note_log.h"

namespace notecore {

bool isFiveStarSource(const TrailContainer& trail) {
    return trail.m_recogResult.predictName == kFiveStarsName && trail.layer == 0 && trail.m_points.size() >= 5 &&
           trail.m_trailStatus >= 0;
}

std::vector<FiveStarEntry> fiveStarEntriesOf(const TrailList& trails) {
    std::vector<FiveStarEntry> entries;
    for (const TrailContainer& trail : trails) {
        if (!isFiveStarSource(trail)) continue;
        FiveStarEntry entry;
        if (copyTrailHeadPoints(entry, trail, 1)) entries.push_back(entry);
    }
    return entries;
}

}  // namespace notecore
