#include "IwProcess/iwgenericsfunction/stroke_renumbering.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace notecore {
namespace {

using NumberMap = std::unordered_map<std::int32_t, std::int32_t>;

void followNumbers(std::vector<std::int32_t>& references, const NumberMap& renumbered) {
    std::vector<std::int32_t> kept;
    kept.reserve(references.size());
    for (const std::int32_t number : references) {
        if (const auto found = renumbered.find(number); found != renumbered.end()) kept.push_back(found->second);
    }
    references = std::move(kept);
}

}  // namespace

void renumberAsNewPage(TrailList& strokes) {
    NumberMap renumbered;
    std::int32_t next = 1;
    for (const TrailContainer& stroke : strokes) renumbered.try_emplace(stroke.m_trailNumInPage, next++);
    next = 1;
    for (TrailContainer& stroke : strokes) {
        stroke.m_trailNumInPage = next++;
        followNumbers(stroke.m_controlNums, renumbered);
        followNumbers(stroke.m_reservedNums, renumbered);
        if (stroke.m_reservedIndex <= 0) continue;
        if (const auto found = renumbered.find(stroke.m_reservedIndex); found != renumbered.end())
            stroke.m_reservedIndex = found->second;
    }
}

}  // namespace notecore
