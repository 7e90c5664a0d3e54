#pragma once
// The stages a RewriteStep is made of, for steps whose stage list differs from the scheme's.
// Each gives 0 to go on or the step's result; after a failure the sibling is closed.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

// File-level stages of the scheme, in the order schemeStages runs them.
std::int32_t beginStep(RewriteRun& run);        // "<step> Begin"; 21 when the step tests existence
// Not in the scheme: updateFileCheck of the note and bakPath at the step's source version (35).
std::int32_t checkBeforeRewrite(RewriteRun& run);
std::int32_t bindNote(RewriteRun& run);         // data file (30) and the note's lock (36)
std::int32_t createSibling(RewriteRun& run);    // stale sibling removed (36), new one created (1)
std::int32_t writeHeader(RewriteRun& run);      // 18
std::int32_t readOldIndex(RewriteRun& run);     // 14
std::int32_t readFileFeature(RewriteRun& run);  // 13
std::int32_t writeFileFeature(RewriteRun& run); // HIGHLIGHTINFO copy, then FILE_FEATURE (18)
std::int32_t copyStyles(RewriteRun& run);       // every stored style with data (32, 18)
std::int32_t rewritePages(RewriteRun& run);     // the step's page stages per page (52 on a stop)
std::int32_t writeFooterAndTail(RewriteRun& run);
std::int32_t closeSibling(RewriteRun& run);     // 33
std::int32_t verifySibling(RewriteRun& run);    // 35
std::int32_t replaceNote(RewriteRun& run);      // 37
std::int32_t finish(RewriteRun& run);           // trails cleared, "<step> success"

// Page stages of the scheme, in the order schemePageStages runs them.
std::int32_t readPage(RewriteRun& run, PageRewrite& page);
std::int32_t copyBitmapLayers(RewriteRun& run, PageRewrite& page);
std::int32_t writeBackgroundLayer(RewriteRun& run, PageRewrite& page);
std::int32_t writeStrokes(RewriteRun& run, PageRewrite& page);
std::int32_t copyPageDataBlocks(RewriteRun& run, PageRewrite& page);
std::int32_t writePageBlock(RewriteRun& run, PageRewrite& page);

}  // namespace notecore
