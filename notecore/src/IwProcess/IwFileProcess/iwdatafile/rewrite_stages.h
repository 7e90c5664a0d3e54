#pragma once
// The stages of the step scheme, in the order schemeStages and schemePageStages run them. A
// step record composes its lists from these and from stages of its own. Each gives 0 to go on
// or the step's result; after a failure the sibling is closed.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

// File stages.
std::int32_t beginStep(RewriteRun& run);         // "<step> Begin"; 21 when the step tests existence
// Not in the scheme: updateFileCheck of the note and bakPath at the step's source version (35).
std::int32_t checkBeforeRewrite(RewriteRun& run);
std::int32_t bindNote(RewriteRun& run);          // the data file (30) and the note's lock (36)
std::int32_t createSibling(RewriteRun& run);     // stale sibling removed (36), "<note>.update" created (1)
std::int32_t writeHeader(RewriteRun& run);       // "note" + the target version
std::int32_t readOldIndex(RewriteRun& run);      // the old footer and its four lists
std::int32_t readFileFeature(RewriteRun& run);   // FILE_FEATURE as read (13)
std::int32_t writeFileFeature(RewriteRun& run);  // the HIGHLIGHTINFO copy, then FILE_FEATURE
std::int32_t writeKeywords(RewriteRun& run);     // text block, then KEYWORD block, per keyword
std::int32_t writeTitles(RewriteRun& run);       // bitmap block, then TITLE block, per title
std::int32_t copyStyles(RewriteRun& run);        // every stored style with data
std::int32_t rewritePages(RewriteRun& run);      // the stop test, then the page stages, per page
std::int32_t writeFooterAndTail(RewriteRun& run);
std::int32_t closeSibling(RewriteRun& run);      // flush, sync, close
std::int32_t verifySibling(RewriteRun& run);     // at the target version
std::int32_t replaceNote(RewriteRun& run);       // one rename, then the lock released
std::int32_t finishStep(RewriteRun& run);        // the context's strokes dropped

// Page stages.
std::int32_t readPageAndStrokes(RewriteRun& run, PageRewrite& page);
std::int32_t copyBitmapLayers(RewriteRun& run, PageRewrite& page);
std::int32_t writeBackgroundLayer(RewriteRun& run, PageRewrite& page);
std::int32_t writeStrokes(RewriteRun& run, PageRewrite& page);
std::int32_t copyPageDataBlocks(RewriteRun& run, PageRewrite& page);  // recognition, links, id table
std::int32_t writePageBlock(RewriteRun& run, PageRewrite& page);

}  // namespace notecore
