/*
 * Turns a page's stroke list into its layer-ordered form in one call. The whole list goes through
 * the group fixup, is moved into one list per layer, and is rebuilt from those lists as each
 * passes the white-stroke removal; the stroke fields are then reset and the erased strokes
 * deleted.
 */
#include "IwProcess/IwFileProcess/iwdatafile/layer_regrouping.h"

#include "IwProcess/IwFileProcess/iwdatafile/white_stroke_removal.h"
#include "IwProcess/iwgenericsfunction/trail_list_cleanup.h"
#include "log/note_log.h"

#include <array>

namespace notecore {
namespace {

constexpr std::size_t kRegroupedLayers = 4;  // MAINLAYER, LAYER1, LAYER2, LAYER3

}  // namespace

bool regroupStrokesByLayer(IwCommon& common, TrailList& trails) {
    NOTE_LOG(INFO) << "file ori trails size:" << trails.size();
    NOTE_LOG(INFO) << "file trails redraw";
    trailListGroupFixup(trails, true);
    NOTE_LOG(INFO) << "file defrag trails size:" << trails.size();

    // Strokes with layers 2, 0, 5, 0 enter as two in group 0 and one in group 2; layer 5 is
    // dropped.
    std::array<TrailList, kRegroupedLayers> groups;
    for (TrailContainer& trail : trails) {
        if (trail.layer >= 0 && static_cast<std::size_t>(trail.layer) < kRegroupedLayers)
            groups[static_cast<std::size_t>(trail.layer)].push_back(std::move(trail));
    }
    trails.clear();
    for (const TrailList& group : groups) {
        if (!reorderWhiteTrails(common, group, trails)) return false;
    }
    NOTE_LOG(INFO) << "file cut trails size:" << trails.size();

    // The group fields are cleared only here, after the fixup and the white-stroke removal have
    // run on the strokes.
    for (TrailContainer& trail : trails) {
        trail.m_groupNum = 0;
        trail.m_groupNest = 0;
        trail.m_groupEnd = 0;
        if (trail.m_recogResult.predictName == kFiveStarsName) trail.penType = kFiveStarPenType;
    }
    deleteTrails(trails, true);
    return true;
}

}  // namespace notecore
