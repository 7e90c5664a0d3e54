/*
 * Builds the two late note upgrades as rewrite-engine steps from one common description.
 * lateNoteStep sets up the shared frame and puts the title and link writers of the version into
 * it; updateNote14Step then adds a shortcut for notes that have neither, and updateNote15Step a
 * page stage that sets the orientation. The two entry points pass a freshly built step to
 * runRewriteStep with the caller's data file, context and paths.
 */
#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_notes_14_15.h"

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwupdatefile/late_annotation_stages.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {
namespace {

// A note without titles and outgoing links only changes its version: the header is rewritten in
// place and the footer, its DIRTY and LINKI_ entries included, stays.
std::int32_t headerOnlyWithoutTitlesOrLinks(RewriteRun& run) {
    const std::size_t links = run.kinds.linkOut.size();
    // Both lists must be empty for the short way: a note with no titles and 3 outgoing links still
    // gets the full rewrite. The lists have to be filled by an earlier stage.
    if (run.titles.empty() && links == 0) {
        NOTE_LOG(INFO) << "##### neither title nor link";
        return upgradeHeaderInPlace(run);
    }
    NOTE_LOG(INFO) << "##### title size:" << run.titles.size();
    NOTE_LOG(INFO) << "##### linko size:" << links;
    return 0;
}

// The blocks these offsets named are not carried into the new file.
std::int32_t dropPageDataOffsets(RewriteRun& /*run*/, PageRewrite& page) {
    // These offsets point into the old file, so they would name unrelated bytes in the new one if
    // they stayed.
    page.record.m_recogntext = 0;
    page.record.m_recognfile = 0;
    page.record.m_externallinkinfo = 0;
    page.record.m_idtable = 0;
    return 0;
}

std::int32_t makePageUpright(RewriteRun& /*run*/, PageRewrite& page) {
    page.record.m_orientation = kRotation0;
    return 0;
}

// titles and links are the stages that differ between the two versions. All else, including the
// order of the page stages, is the same for both.
RewriteStep lateNoteStep(int number, std::string_view source, std::string_view target, RewriteStage titles,
                         RewriteStage links) {
    RewriteStep step{
        .number = number,
        .name = "updateNote",
        .targetVersion = target,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .sourceVersion = source,
        .logsStyleEntries = true,
        .backgroundStyleKey = BackgroundStyleKey::UserStyleWithOrWithoutMd5,
        .backgroundFromStyle = true,
        .stages = frameStages({.checksBackup = true, .readsSourceFirst = true, .dirtyItem = true,
                               .pdfStyleList = true, .cover = true}),
        .pageStages = {readPageAndStrokes, copyBitmapLayers, writeBackgroundLayer, writeStrokes, dropPageDataOffsets,
                       writePageBlock},
    };
    // Each swap puts the new stages where the old one stood, so the order of the frame is kept.
    replaceStage<RewriteStage>(step.stages, writeKeywordList, {writeKeywords});
    // One stage becomes two, with the titles written before the links.
    replaceStage<RewriteStage>(step.stages, writeTitleList, {titles, links});
    replaceStage<RewriteStage>(step.stages, copyUsedStyles, {copyStyles});
    return step;
}

}  // namespace

RewriteStep updateNote14Step() {
    RewriteStep step =
        lateNoteStep(14, "IW_FILE_VER_20220013", "IW_FILE_VER_20230014", writeCutTitles, writeCutLinks);
    step.beginText = " Begin.";
    // Puts the shortcut directly in front of readFileFeature, which itself stays in the list for
    // notes that need the full rewrite.
    replaceStage<RewriteStage>(step.stages, readFileFeature, {headerOnlyWithoutTitlesOrLinks, readFileFeature});
    return step;
}

RewriteStep updateNote15Step() {
    RewriteStep step =
        lateNoteStep(15, "IW_FILE_VER_20230014", "IW_FILE_VER_20230015", writeRecodedTitles, writeRecodedLinks);
    // Inserted before writePageBlock so that the orientation is in the record when the block is
    // written. The page stages then end with dropPageDataOffsets, makePageUpright, writePageBlock.
    step.pageStages.insert(std::find(step.pageStages.begin(), step.pageStages.end(), writePageBlock), makePageUpright);
    return step;
}

std::int32_t updateNote14(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateNote14Step(), dataFile, common, std::move(path), std::move(bakPath));
}

std::int32_t updateNote15(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateNote15Step(), dataFile, common, std::move(path), std::move(bakPath));
}

}  // namespace notecore
