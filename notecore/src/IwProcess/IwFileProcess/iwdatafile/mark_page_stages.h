#pragma once
// Page stages of the mark steps that no note step has. A mark page keeps its MAINLAYER only;
// these stages add what single mark steps log or change on a page.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

// The oldest marks keep no FIVESTAR entries: the page block is written without them (the
// five-star strokes themselves are carried).
std::int32_t dropFiveStarEntries(RewriteRun& run, PageRewrite& page);

// INFO "page has no mainlayer" for a page whose MAINLAYER is 0.
std::int32_t logPageWithoutMainLayer(RewriteRun& run, PageRewrite& page);

}  // namespace notecore
