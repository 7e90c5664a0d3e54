#pragma once
// From 20210009 on, a page's layer sequence names its background layer. A rewrite into that
// layout adds "BGLAYER" to every sequence that lacks it.

#include <cstdint>
#include <string>

namespace notecore {

// "nolayer" (every layer off) stays; "none" becomes "BGLAYER"; a comma list with an item
// exactly "BGLAYER" stays; any other text gets "BGLAYER" appended after a "," (one "," when it
// ends with one already). Comparisons are exact: no case folding, no trimming. Logs each case.
std::string withBackgroundLayer(std::string layerSeq, std::int32_t page);

}  // namespace notecore
