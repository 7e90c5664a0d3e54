/*
 * Filters white strokes out of a page's strokes and answers small questions about them;
 * reorderWhiteTrails works on a copy of its source and can be ended early through the stop flag in
 * the processing context.
 */
#include "IwProcess/IwFileProcess/iwdatafile/white_stroke_removal.h"

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "log/note_log.h"

#include <algorithm>
#include <array>
#include <list>

namespace notecore {
namespace {

constexpr std::array<std::int32_t, 2> kMarkerPens = {5, 11};
constexpr std::array<std::int32_t, 6> kMarkerColours = {0, 1, 48, 49, 80, 81};

template <std::size_t N>
bool isOneOf(std::int32_t value, const std::array<std::int32_t, N>& values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

bool reorderWhiteTrails(IwCommon& common, const TrailList& source, TrailList& destination) {
    if (source.empty()) return true;
    // A list, so that each removal unlinks one stroke without moving the others.
    std::list<TrailContainer> remaining(source.begin(), source.end());
    // The flag is tested before every removal attempt, so at least once: with 3 white strokes
    // there are four passes, the last finding none.
    do {
        if (upgradeStopRequested(common)) {
            // Left set, the request would also stop the next run.
            clearUpgradeStop(common);
            NOTE_LOG(INFO) << "user stop file update at this time";
            return false;
        }
    } while (removeFirstWhiteTrail(remaining) == 1);
    // Reached only after the last pass, which is why a stopped run leaves destination as it was.
    // Strokes already in destination stay in front.
    destination.insert(destination.end(), std::make_move_iterator(remaining.begin()),
                       std::make_move_iterator(remaining.end()));
    return true;
}

FiveStarEntry& zeroRecordWithFlag(FiveStarEntry& entry) {
    entry.headPoints.fill(0);
    entry.value = 1;
    return entry;
}

bool layerHasMarkerTrail(const TrailList& trails, std::int32_t layer) {
    return std::any_of(trails.begin(), trails.end(), [layer](const TrailContainer& trail) {
        return trail.layer == layer && isOneOf(trail.penType, kMarkerPens) && isOneOf(trail.penColor, kMarkerColours);
    });
}

}  // namespace notecore
