#include "IwProcess/iwgenericsfunction/trail_list_cleanup.h"

#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/note_log.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace notecore {
namespace {

bool isSelectionPen(std::int32_t penType) {
    return penType == kEraseAreaPen || penType == kRegionSelectionPen || penType == kEraserSelectionPen;
}

bool isLive(const TrailContainer& trail) { return trail.m_trailStatus >= 0; }

bool refersToAStroke(const TrailContainer& trail) { return isLive(trail) && trail.m_reservedIndex > 0; }

// Moves the strokes that keep into a new list (room for all reserved once) and swaps it in.
template <typename Keep>
void keepOnly(TrailList& trails, Keep keep) {
    TrailList kept;
    kept.reserve(trails.size());
    for (TrailContainer& trail : trails) {
        if (keep(trail)) kept.push_back(std::move(trail));
    }
    trails.swap(kept);
}

// Drops eraser lines no live referring stroke lists, and -4 strokes whose reference is gone.
void dropUnreferencedEraserLines(TrailList& trails) {
    std::unordered_set<std::int32_t> referencedIndices;
    std::unordered_set<std::int32_t> listedNumbers;
    for (const TrailContainer& trail : trails) {
        if (!refersToAStroke(trail)) continue;
        referencedIndices.insert(trail.m_reservedIndex);
        listedNumbers.insert(trail.m_reservedNums.begin(), trail.m_reservedNums.end());
    }
    for (TrailContainer& trail : trails) {
        if (trail.m_trailStatus != kKeptByReferenceStatus) continue;
        if (trail.m_reservedIndex > 0 ||
            (trail.m_reservedIndex == -1 && !referencedIndices.contains(trail.m_trailNumInPage))) {
            trail.m_trailStatus = kRemovalStatus;
        }
    }
    for (TrailContainer& trail : trails) {
        if (trail.penType != kEraseAreaPen && trail.penColor == kEraserLineColor &&
            !listedNumbers.contains(trail.m_trailNumInPage)) {
            trail.m_trailStatus = kRemovalStatus;
        }
    }
    keepOnly(trails, [](const TrailContainer& trail) { return trail.m_trailStatus != kRemovalStatus; });
}

// An eraser line that would be removed when it leads its layer or group.
bool isLeadingCandidate(const TrailContainer& trail) {
    return trail.penColor == kEraserLineColor && trail.penType != kEraseAreaPen &&
           trail.penType != kRegionSelectionPen && trail.preNum != kDroppedPreNum;
}

constexpr std::int32_t kLayerCount = 4;

// Marks the eraser lines that come before any live stroke of their layer. A live stroke clears
// the flag of every layer it does not lead, so a later layer's test sees what an earlier one set.
void markLayerLeaders(TrailList& trails) {
    std::array<bool, kLayerCount> leading{};
    leading.fill(true);
    for (TrailContainer& trail : trails) {
        for (std::int32_t layer = 0; layer < kLayerCount; ++layer) {
            if (trail.layer == layer && isLeadingCandidate(trail) && leading[layer]) {
                trail.m_trailStatus = kRemovalStatus;
            } else if (isLive(trail)) {
                leading[layer] = false;
            }
        }
    }
}

// Marks the eraser lines that lead a group: the first strokes of a new layer, or of a new group
// below the boundary nesting.
void markGroupLeaders(TrailList& trails) {
    if (trails.empty()) return;
    std::int32_t group = trails.front().m_groupNum;
    std::int32_t previousNest = trails.front().m_groupNest;
    std::int32_t currentLayer = trails.front().layer;
    std::int32_t boundaryNest = 0;
    bool leading = true;
    for (TrailContainer& trail : trails) {
        const std::int32_t nest = trail.m_groupNest;
        if (nest != previousNest) {
            boundaryNest = previousNest;
            previousNest = nest;
        }
        if (trail.layer != currentLayer) {
            currentLayer = trail.layer;
            group = trail.m_groupNum;
            leading = true;
            if (isLeadingCandidate(trail) && group != 0) trail.m_trailStatus = kRemovalStatus;
            else if (isLive(trail)) leading = false;
        } else if (boundaryNest < nest) {
            if (trail.m_groupNum != group) {
                group = trail.m_groupNum;
                leading = true;
            }
            if (isLeadingCandidate(trail) && group != 0 && leading) trail.m_trailStatus = kRemovalStatus;
            else if (isLive(trail)) leading = false;
        }
    }
}

void dropMarked(TrailList& trails) {
    if (std::none_of(trails.begin(), trails.end(), [](const TrailContainer& trail) { return !isLive(trail); })) return;
    keepOnly(trails, [](const TrailContainer& trail) {
        return isLive(trail) && trail.preNum != kDroppedPreNum && trail.penType != kEraseAreaPen &&
               trail.penType != kRegionSelectionPen;
    });
}

}  // namespace

void deleteTrails(TrailList& trails, bool enabled) {
    if (!enabled) return;
    const WallTime start = noteClock().now();
    const std::size_t originalSize = trails.size();
    bool hasEraserLine = false;
    for (auto trail = trails.rbegin(); trail != trails.rend(); ++trail) {
        if ((trail->m_trailStatus < 0 && trail->m_trailStatus != kKeptByReferenceStatus) || isSelectionPen(trail->penType)) {
            trail->m_trailStatus = kRemovalStatus;
        } else if (trail->penColor == kEraserLineColor && isLive(*trail)) {
            hasEraserLine = true;
        }
    }
    if (hasEraserLine) {
        NOTE_LOG(INFO) << "page have eraser line";
        dropUnreferencedEraserLines(trails);
    } else {
        keepOnly(trails, [](const TrailContainer& trail) {
            return isLive(trail) && trail.preNum != kDroppedPreNum && !isSelectionPen(trail.penType);
        });
    }
    NOTE_LOG(INFO) << "trails size: origin:" << originalSize << " defrag:" << trails.size();
    NOTE_LOG(INFO) << log::costTime("deleteTrails", start);
}

void trailListGroupFixup(TrailList& trails, bool enabled) {
    if (!enabled) return;
    std::size_t sizeBefore = 0;
    do {
        sizeBefore = trails.size();
        markLayerLeaders(trails);
        markGroupLeaders(trails);
        dropMarked(trails);
    } while (trails.size() != sizeBefore);
}

}  // namespace notecore
