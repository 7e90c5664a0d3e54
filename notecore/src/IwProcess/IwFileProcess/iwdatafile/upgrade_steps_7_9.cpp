/*
 * Builds the records of steps 7 to 9 from one base, lateNoteStep, and holds the stages with which
 * step 8 turns titles into strokes and pixels. In step 8 readTitlesForRedraw fills
 * run.titleRecords once, before the pages; addTitleStrokes and drawTitlesIntoMainLayer then pick
 * each page's titles from it. The records are paired with run.titles by index, so both lists must
 * keep the same length and order.
 */
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_7_9.h"

#include "IwProcess/IwFileProcess/iwdatafile/footer_keys.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/shared_step_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/title_redraw.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_3_6.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {
namespace {

// The caller's options are kept except for checksBackup and cover, which are forced on. This
// happens before frameStages builds the stage list from them; set afterwards they would have no
// effect on it.
RewriteStep lateNoteStep(int number, std::string_view source, std::string_view target, FrameStageOptions options) {
    options.checksBackup = true;
    options.cover = true;
    return RewriteStep{
        .number = number,
        .targetVersion = target,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .sourceVersion = source,
        .backgroundStyleKey = BackgroundStyleKey::UserStyleWithOrWithoutMd5,
        .stages = frameStages(options),
        .pageStages = schemePageStages(),
    };
}

// A note without titles only changes its version: the header is rewritten in place.
std::int32_t headerOnlyWithoutTitles(RewriteRun& run) {
    if (!run.titles.empty()) {
        NOTE_LOG(INFO) << "##### title size:" << run.titles.size();
        return 0;
    }
    NOTE_LOG(INFO) << "##### no title";
    // The result of the in-place rewrite becomes the result of this stage. With titles present,
    // the 0 above lets the run go on to readFileFeature.
    return upgradeHeaderInPlace(run);
}

// The title records with their bitmaps, to become title strokes; nothing is written.
std::int32_t readTitlesForRedraw(RewriteRun& run) {
    if (run.step.readTitleList(run.titleRecords, run.oldIndex, run.path) != 0)
        return run.fail("loadNoteTitleFeature error", 13);
    // titleIsOnPage looks up run.titles with an index that runs over titleRecords, so with 3
    // records and 2 titles index 2 would read past the end. Unequal counts therefore fail with 13
    // here, ahead of the page stages.
    if (run.titleRecords.size() != run.titles.size())
        return run.fail("title num error. vecTitleFeature:" + std::to_string(run.titleRecords.size()) +
                            " vectorTITLE:" + std::to_string(run.titles.size()),
                        13);
    if (run.titles.empty()) NOTE_LOG(INFO) << "current file have no title";
    NOTE_LOG(INFO) << "##### write title";
    return 0;
}

// The digitizer range of the page's own strokes: that of the first stroke with one, else the
// page's pixel size.
std::int32_t logStrokeRange(RewriteRun& run, PageRewrite& /*page*/) {
    const TrailList& trails = run.common.trails;
    const auto ranged = std::find_if(trails.begin(), trails.end(),
                                     [](const TrailContainer& trail) { return trail.maxX > 0 && trail.maxY > 0; });
    const bool found = ranged != trails.end();
    // The range is only logged; no stroke is changed. ranged may be dereferenced only when found
    // is true, since it is end() otherwise.
    NOTE_LOG(INFO) << "maxX:" << (found ? ranged->maxX : kSmallPage.width)
                   << " maxY:" << (found ? ranged->maxY : kSmallPage.height);
    return 0;
}

// Compares text, not numbers: the page digits behind the prefix of the title's key must equal the
// page number in its padded form.
bool titleIsOnPage(const RewriteRun& run, std::size_t index, int page) {
    return pageDigitsOf(run.titles[index].first, container::kTitleKeyPrefix.size()) ==
           intToPaddedString(page, NegativeNumber::Keep);
}

// The page's titles as title strokes after its own strokes.
std::int32_t addTitleStrokes(RewriteRun& run, PageRewrite& page) {
    for (std::size_t index = 0; index < run.titleRecords.size(); ++index) {
        if (!titleIsOnPage(run, index, page.number)) continue;
        NOTE_LOG(INFO) << "add title trails page:" << page.number;
        NOTE_LOG(INFO) << "lRect:" << run.titleRecords[index].TITLERECT;
        TrailContainer stroke =
            titleStrokeFromRecord(run.titleRecords[index], page.number, run.common.emrMaxX, run.common.emrMaxY);
        // The number is taken from the strokes gathered so far and the push follows at once, so a
        // second title on the same page is numbered with the first already in the list.
        stroke.m_trailNumInPage = nextTrailNumber(run.common.trails);
        run.common.trails.push_back(std::move(stroke));
    }
    return 0;
}

// MAINLAYER of a page with titles gets their pixels.
std::int32_t drawTitlesIntoMainLayer(RewriteRun& run, PageRewrite& page, std::string_view key, IwLayerFeature& layer) {
    // Set as the adjustLayer hook of step 8. A key other than the first of kBitmapLayers leaves
    // the layer as it was.
    if (key != kBitmapLayers[0].key) return 0;
    std::vector<IwTitleFeature> titles;
    for (std::size_t index = 0; index < run.titleRecords.size(); ++index) {
        // Copies are collected because titleRecords is searched again for the other pages.
        if (titleIsOnPage(run, index, page.number)) titles.push_back(copyTitleFeature(run.titleRecords[index]));
    }
    if (titles.empty()) return 0;
    NOTE_LOG(INFO) << "pagenum:" << page.number << " have title redraw";
    switch (redrawTitlesIntoLayer(layer, titles)) {
    case TitleRedraw::Done: return 0;
    case TitleRedraw::LayerNotDecoded: return run.fail("mainlayer bitmap does not fit the page", 13);
    case TitleRedraw::TitleNotDecoded: return run.fail("title bitmap does not fit the page", 13);
    case TitleRedraw::NotEncoded: return run.fail("setCompressedData error", 17);
    }
    return 0;
}

// Titles of a page without MAINLAYER block are kept as its title strokes only.
std::int32_t noteTitlesWithoutMainLayer(RewriteRun& run, PageRewrite& page) {
    // An offset of 0 means the page has no such block, so drawTitlesIntoMainLayer has nothing to
    // draw on and the log line is the only effect here.
    if (page.record.m_mainlayer != 0) return 0;
    for (std::size_t index = 0; index < run.titleRecords.size(); ++index) {
        if (titleIsOnPage(run, index, page.number))
            NOTE_LOG(INFO) << "page " << page.number << " has no MAINLAYER: its titles live on as title strokes";
    }
    return 0;
}

}  // namespace

RewriteStep updateFile7Step() {
    RewriteStep step = lateNoteStep(7, "IW_FILE_VER_20210009", "IW_FILE_VER_20210010", {});
    step.clearsStopAtPage = true;
    step.backgroundFallsBackToWhite = true;
    step.pageStages.insert(std::find(step.pageStages.begin(), step.pageStages.end(), copyBitmapLayers), regroupStrokes);
    // Searched for anew, because the insert above can invalidate iterators taken into the list
    // before it.
    step.pageStages.insert(std::find(step.pageStages.begin(), step.pageStages.end(), writePageBlock),
                           addBackgroundToLayerSeq);
    return step;
}

RewriteStep updateFile8Step() {
    RewriteStep step = lateNoteStep(8, "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", {.readsSourceFirst = true});
    step.logsStyleEntries = true;
    step.backgroundFromStyle = true;
    step.adjustLayer = drawTitlesIntoMainLayer;
    // headerOnlyWithoutTitles tests run.titles, so that list must be filled before this point in
    // the stages.
    replaceStage<RewriteStage>(step.stages, readFileFeature, {headerOnlyWithoutTitles, readFileFeature});
    replaceStage<RewriteStage>(step.stages, writeKeywordList, {writeKeywords});
    // Takes the place of the title writer and must stay ahead of the page rewriting, whose stages
    // use the records it loads.
    replaceStage<RewriteStage>(step.stages, writeTitleList, {readTitlesForRedraw});
    replaceStage<RewriteStage>(step.stages, copyUsedStyles, {copyStyles});
    // Title strokes are added between reading and writing the page's strokes: earlier there would
    // be none to follow or to number after, later they would miss the stroke block.
    step.pageStages = {readPageAndStrokes,   logStrokeRange,     addTitleStrokes,         noteTitlesWithoutMainLayer,
                       writeStrokes,         copyBitmapLayers,   writeBackgroundLayer,    copyPageDataBlocks,
                       addBackgroundToLayerSeq, writePageBlock};
    return step;
}

RewriteStep updateFile9Step() {
    RewriteStep step = lateNoteStep(9, "IW_FILE_VER_20220011", "IW_FILE_VER_20220013",
                                    {.readsSourceFirst = true, .dirtyItem = true});
    step.backgroundFromStyle = true;
    step.backgroundFallsBackToWhite = true;
    // The new ID has to be in the feature before the feature is written; newPageId stands directly
    // before writePageBlock below for the same reason.
    replaceStage<RewriteStage>(step.stages, writeFileFeature, {newFileId, writeFileFeature});
    replaceStage<RewriteStage>(step.stages, writeKeywordList, {writeKeywords});
    replaceStage<RewriteStage>(step.stages, writeTitleList, {writeTitles});
    replaceStage<RewriteStage>(step.stages, copyUsedStyles, {copyStyles});
    step.pageStages = {readPageAndStrokes,   writeStrokes,       copyBitmapLayers, writeBackgroundLayer,
                       copyPageDataBlocks, newPageId,          writePageBlock};
    return step;
}

std::int32_t updateFile7(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFile7Step(), dataFile, common, std::move(path), std::move(bakPath));
}

std::int32_t updateFile8(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFile8Step(), dataFile, common, std::move(path), std::move(bakPath));
}

std::int32_t updateFile9(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFile9Step(), dataFile, common, std::move(path), std::move(bakPath));
}

}  // namespace notecore
