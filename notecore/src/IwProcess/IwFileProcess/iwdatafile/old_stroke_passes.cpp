/*
 * Negative m_trailStatus is the shared signal here: the erasing and hiding steps only mark
 * strokes, and a later sweep removes them. appendAfterWhiteOver cuts one stroke list at its last
 * clearing stroke, erases by white strokes against a fixed snapshot, then moves the survivors to
 * the output. appendLayerTrails is the same path without a stop request, fit for the lists
 * splitOldLayers returns. hideGroupOpeningWhiteTrails marks with another negative value, which
 * compactTrails then treats like an erased stroke, so compacting has to come after hiding to
 * remove those strokes.
 */
#include "IwProcess/IwFileProcess/iwdatafile/old_stroke_passes.h"

#include "IwProcess/iwgenericsfunction/trail_kinds.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace notecore {
namespace {

constexpr std::int32_t kOldMarkerColour = -102;
constexpr std::int32_t kOldGreyColour = -101;
constexpr std::int32_t kMarkerColour = 80;
constexpr std::int32_t kGreyColour = 48;
constexpr std::int32_t kDroppedPen = -3;

bool isClearingTrail(const TrailContainer& trail) {
    return trail.trailNum == kClearingMark || trail.preNum == kClearingMark;
}

bool isEraserPen(std::int32_t penType) { return penType == kEraseAreaPen || penType == kRegionSelectionPen; }

bool isFiveStarOnMainLayer(const TrailContainer& trail) {
    return trail.layer == 0 && std::string_view(trail.m_recogResult.predictName) == kFiveStarsName;
}

// The passes remove strokes but keep the numbers of the rest: other strokes name them in their
// references, so a gap is left where a stroke went.
void keepNotErased(TrailList& trails) {
    // The test is for any negative status, so a stroke marked kHiddenStatus (-99) goes as well as
    // one marked -1.
    std::erase_if(trails, [](const TrailContainer& trail) { return trail.m_trailStatus < 0; });
}

// The same number of points, at least one, and the same first and last point.
bool repeatsPath(const TrailContainer& first, const TrailContainer& second) {
    // The empty test must come first, as front() and back() need a point. Points in between are
    // not compared, so two different curves with equal counts and ends still match.
    return !first.m_points.empty() && first.m_points.size() == second.m_points.size() &&
           first.m_points.front() == second.m_points.front() && first.m_points.back() == second.m_points.back();
}

// The white stroke at index erases every stroke of the snapshot with its path; the last of
// them comes back unless a white stroke is all that is left of a non-white one.
void eraseByWhite(TrailList& trails, const TrailList& snapshot, std::size_t index) {
    // A white stroke with points also matches itself, so matches is 1 when nothing else has its
    // path. Black then white gives matches 2, nonWhiteMatches 1 and a white last stroke: both go.
    // Black, white, black ends on a black stroke, which is kept. White, white has nonWhiteMatches
    // 0, so the second stays.
    std::size_t matches = 0;
    std::size_t nonWhiteMatches = 0;
    std::optional<std::size_t> last;
    for (std::size_t other = 0; other < snapshot.size(); ++other) {
        if (!repeatsPath(trails[index], snapshot[other])) continue;
        // The mark goes into trails at an index found in snapshot, so both lists must keep the
        // same length and order during the pass.
        trails[other].m_trailStatus = kErasedStatus;
        ++matches;
        if (snapshot[other].penColor != kEraserLineColor) ++nonWhiteMatches;
        last = other;
    }
    // Nothing matches when the white stroke has no points; it then keeps its status.
    if (!last) return;
    TrailContainer& survivor = trails[*last];
    const bool keepsLast = matches == 1 || nonWhiteMatches == 0 || survivor.penColor != kEraserLineColor;
    survivor.m_trailStatus = keepsLast ? 0 : kErasedStatus;
}

}  // namespace

void convertOldColourCodes(TrailContainer& trail) {
    if (trail.penColor == kOldMarkerColour) trail.penColor = kMarkerColour;
    else if (trail.penColor == kOldGreyColour) trail.penColor = kGreyColour;
}

bool isWhiteCandidate(const TrailContainer& trail) {
    return trail.penColor == kEraserLineColor && !isEraserPen(trail.penType) && trail.preNum != kClearingMark;
}

bool isDroppedWhileReading(const TrailContainer& trail) {
    return trail.m_trailStatus < 0 || trail.penType == kDroppedPen || isEraserPen(trail.penType);
}

std::array<TrailList, kOldLayerCount> splitOldLayers(TrailList trails) {
    std::array<TrailList, kOldLayerCount> layers;
    std::int32_t current = 0;
    for (TrailContainer& trail : trails) {
        // Strokes with layers 0, 2, 7, -1, 1 end in layers 0, 2, 2, 2, 1. current only takes
        // values in range, so it can index the array below.
        if (trail.layer >= 0 && trail.layer < static_cast<std::int32_t>(kOldLayerCount)) current = trail.layer;
        else trail.layer = current;
        layers[static_cast<std::size_t>(current)].push_back(std::move(trail));
    }
    return layers;
}

bool appendAfterWhiteOver(TrailList trails, TrailList& output, const WhiteOverRules& rules) {
    // Calling an empty std::function throws, so the rule is tested before it is asked; default
    // rules never stop the pass.
    const auto stopped = [&rules] { return rules.stopRequested && rules.stopRequested(); };
    const auto lastClearing = std::find_if(trails.rbegin(), trails.rend(), isClearingTrail);
    // base() points one past the stroke found, so the clearing stroke is cut too. With none found
    // it equals begin() and nothing is cut.
    trails.erase(trails.begin(), lastClearing.base());
    if (stopped()) return false;

    // Strokes already erased must go before the snapshot is taken, or they would count as matches
    // and the last of them could be revived with status 0.
    keepNotErased(trails);
    const TrailList snapshot = trails;
    for (std::size_t index = 0; index < trails.size(); ++index) {
        if (stopped()) return false;
        // A white stroke erased by an earlier one no longer acts, since its path has been settled
        // already.
        if (trails[index].penColor == kEraserLineColor && trails[index].m_trailStatus >= 0)
            eraseByWhite(trails, snapshot, index);
    }
    keepNotErased(trails);

    // Output is first touched here, after the last stop check, which is what leaves it unchanged
    // when the pass returns false.
    for (TrailContainer& trail : trails) {
        if (isFiveStarOnMainLayer(trail)) {
            if (rules.fiveStar == MainLayerFiveStar::Drop) continue;
            trail.m_thickness = kMainLayerFiveStarThickness;
        } else if (trail.penType == kEraseAreaPen) {
            trail.preNum = kTakenEraserMark;
        }
        output.push_back(std::move(trail));
    }
    return true;
}

void appendLayerTrails(TrailList trails, TrailList& output, std::int32_t& count) {
    appendAfterWhiteOver(std::move(trails), output, {});
    // The count covers strokes that were in output before the call: 5 there and 3 added give 8.
    count = static_cast<std::int32_t>(output.size());
}

// For one layer at nest 1 in group 7, the strokes white, white, black, white end as hidden,
// hidden, visible, visible: the black one clears allHidden, and later white strokes of the group
// stay.
void hideGroupOpeningWhiteTrails(TrailList& trails) {
    if (trails.empty()) return;
    std::int32_t group = trails.front().m_groupNum;
    std::int32_t depth = trails.front().m_groupNest;
    std::int32_t layer = trails.front().layer;
    std::int32_t previousDepth = 0;
    bool allHidden = true;
    for (TrailContainer& trail : trails) {
        const bool opensHiddenGroup = isWhiteCandidate(trail) && trail.m_groupNum != 0;
        if (trail.m_groupNest != depth) {
            // previousDepth holds the nest before the last change, not that of the stroke before,
            // so it stays the same through a run of equal nests.
            previousDepth = depth;
            depth = trail.m_groupNest;
        }
        // The first stroke of a new layer is judged at once, without the depth test below, and
        // restarts the group state.
        if (trail.layer != layer) {
            layer = trail.layer;
            group = trail.m_groupNum;
            allHidden = true;
            if (opensHiddenGroup) trail.m_trailStatus = kHiddenStatus;
            else if (trail.m_trailStatus >= 0) allHidden = false;
            continue;
        }
        // Only strokes nested deeper than the level before are considered. Nest 0 at the start is
        // skipped (0 >= 0), and after a fall from 2 to 1 strokes are skipped until the nest
        // changes again. Skipped strokes leave group and allHidden alone.
        if (previousDepth >= trail.m_groupNest) continue;
        if (trail.m_groupNum == group) {
            if (isWhiteCandidate(trail) && group != 0 && allHidden) {
                trail.m_trailStatus = kHiddenStatus;
                continue;
            }
        } else {
            allHidden = true;
            if (opensHiddenGroup) {
                trail.m_trailStatus = kHiddenStatus;
                group = trail.m_groupNum;
                continue;
            }
        }
        group = trail.m_groupNum;
        // A stroke that already has a negative status does not count as visible, so a white one
        // after it can still be hidden.
        if (trail.m_trailStatus >= 0) allHidden = false;
    }
}

void compactTrails(TrailList& trails) {
    // One negative stroke switches on the whole filter: with a -99 stroke present, an eraser
    // stroke of type 3 goes too, while without any negative stroke that eraser stays.
    const bool anyNegative =
        std::any_of(trails.begin(), trails.end(), [](const TrailContainer& trail) { return trail.m_trailStatus < 0; });
    if (!anyNegative) return;
    std::erase_if(trails, isDroppedWhileReading);
}

}  // namespace notecore
