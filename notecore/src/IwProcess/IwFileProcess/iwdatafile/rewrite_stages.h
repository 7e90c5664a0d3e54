#pragma once
// The stages of the step scheme, in the order schemeStages and schemePageStages run them. A
// step record composes its lists from these and from stages of its own.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

// File stages.
std::int32_t openSibling(RewriteRun& run);       // lock the note, create "<note>.update"
std::int32_t writeHeader(RewriteRun& run);       // "note" + the target version
std::int32_t readOldIndex(RewriteRun& run);      // the old footer and its four lists
std::int32_t writeFileFeature(RewriteRun& run);  // FILE_FEATURE as read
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
std::int32_t writePageBlock(RewriteRun& run, PageRewrite& page);

}  // namespace notecore
