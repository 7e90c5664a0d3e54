#pragma once
// The stages of the step scheme, in the order schemeStages and schemePageStages run them. A
// step record composes its lists from these and from stages of its own. Each gives 0 to go on
// or the step's result; after a failure the sibling is closed.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace notecore {

// File stages.
std::int32_t beginStep(RewriteRun& run);         // "<step>" + beginText; 21 when the step tests existence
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
// One stored style's block, at the site its item names, copied under its key (nothing for an
// empty block); 32 when it cannot be read, 18 when it cannot be written.
std::int32_t copyStyleBlock(RewriteRun& run, const std::string& key, std::int32_t site);
std::int32_t rewritePages(RewriteRun& run);      // the stop test, then the page stages, per page
std::int32_t writeFooterAndTail(RewriteRun& run);
std::int32_t closeSibling(RewriteRun& run);      // flush, sync, close
std::int32_t verifySibling(RewriteRun& run);     // at the target version
std::int32_t replaceNote(RewriteRun& run);       // one rename, then the lock released
std::int32_t finishStep(RewriteRun& run);        // the context's strokes dropped

// Stages of the later steps (the frame).
std::int32_t addDirtyItem(RewriteRun& run);      // ("DIRTY", "0") in the new footer
std::int32_t copyPdfStyleList(RewriteRun& run);  // the PDFSTYLELIST block and its item (18)
std::int32_t copyCover(RewriteRun& run);         // COVER_0 item, or the COVER_1..3 block (5, 11, 17, 18)
std::int32_t writeKeywordList(RewriteRun& run);  // every keyword read at once (51), as writeKeywords
std::int32_t writeTitleList(RewriteRun& run);    // every title read at once, counted against TITLE_ (13)
std::int32_t copyUsedStyles(RewriteRun& run);    // the styles the pages use, once, and the white style
// The path of a note that needs no rewrite: a stale sibling removed (36), then only the header
// rewritten in place and verified; "<step> success" and kStepFinished, or the failure's code.
std::int32_t upgradeHeaderInPlace(RewriteRun& run);

struct FrameStageOptions {
    bool checksBackup = false;      // checkBeforeRewrite after the begin line
    bool readsSourceFirst = false;  // the old footer and FILE_FEATURE read before the sibling is made
    bool dirtyItem = false;
    bool pdfStyleList = false;
    bool cover = false;
};
// The frame's file stages: begin, [check], bind, sibling and header, source index and
// FILE_FEATURE (in the chosen order), [DIRTY], FILE_FEATURE, [PDFSTYLELIST], [cover], keyword
// and title lists, the used styles, pages, footer and tail, close, verify, replace, finish.
// Frame steps take the scheme's page stages, the BGLAYER stage as their record sets it.
std::vector<RewriteStage> frameStages(const FrameStageOptions& options);
// The white style's offset in run.whiteStyleOffset: the stored "STYLE_style_white" of the new
// footer, else the built-in block written here and indexed (18).
std::int32_t placeWhiteStyle(RewriteRun& run);

// Puts replacements in the place of the stage replaced (which must be in stages), for step
// records that take a list and change some of its stages.
template <typename Stage>
void replaceStage(std::vector<Stage>& stages, Stage replaced, std::initializer_list<Stage> replacements) {
    const auto at = stages.insert(std::find(stages.begin(), stages.end(), replaced), replacements);
    stages.erase(at + static_cast<std::ptrdiff_t>(replacements.size()));
}

// Page stages.
std::int32_t readPageAndStrokes(RewriteRun& run, PageRewrite& page);
std::int32_t copyBitmapLayers(RewriteRun& run, PageRewrite& page);
std::int32_t writeBackgroundLayer(RewriteRun& run, PageRewrite& page);
std::int32_t writeStrokes(RewriteRun& run, PageRewrite& page);
std::int32_t copyPageDataBlocks(RewriteRun& run, PageRewrite& page);  // recognition, links, id table
std::int32_t writePageBlock(RewriteRun& run, PageRewrite& page);

// Puts inserted into a step's stage list right before the stage before (at the end when the
// list lacks it).
template <typename Stage>
void insertBefore(std::vector<Stage>& stages, Stage before, Stage inserted) {
    stages.insert(std::find(stages.begin(), stages.end(), before), inserted);
}

}  // namespace notecore
