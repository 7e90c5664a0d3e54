#pragma once
// The five-star strokes of a page: live main-layer strokes recognised as the five-star sign,
// each giving the page a FIVESTAR entry of its first five points and the flag 1.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"

#include <vector>

namespace notecore {

bool isFiveStarSource(const TrailContainer& trail);
// One entry per five-star stroke, in stroke order.
std::vector<FiveStarEntry> fiveStarEntriesOf(const TrailList& trails);

}  // namespace notecore
