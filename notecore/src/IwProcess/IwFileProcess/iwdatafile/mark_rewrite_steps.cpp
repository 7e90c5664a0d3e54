/*
 * Builds each mark step as a RewriteStep record and hands it to runRewriteStep with the mark's
 * path. markStep gives the common record with its ordered stages; checkedMarkStep and
 * oldestMarkStep refine it, and the numbered functions add what is special to one step. Stages are
 * placed by naming the stage they must precede, so the order in markStep's lists is what every
 * later insertion relies on.
 */
#include "IwProcess/IwFileProcess/iwdatafile/mark_rewrite_steps.h"

#include "IwProcess/IwFileProcess/iwdatafile/mark_page_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/shared_step_stages.h"


namespace notecore {
namespace {

// How a member of the family reads keywords and titles and watches the stop flag: the oldest
// read them one record at a time and never poll; the later read each kind as one list, count
// the titles against the footer and stop at a page boundary.
enum class MarkFamily { OneByOne, Lists };

// The family decides four things together: the stop flag's clearing, the progress reports, and the
// list or one-by-one form of the keyword stage and of the title stage.
RewriteStep markStep(int number, std::string_view targetVersion, MarkFamily family) {
    const bool lists = family == MarkFamily::Lists;
    // The order of the stages carries the step: the old index is read before the features and
    // pages, the footer is written after all of them, and the note is replaced only once the
    // sibling has been closed and verified. Within a page, the page block comes last, after the
    // strokes and data blocks have been written.
    RewriteStep step{
        .number = number,
        .name = "updateFileForMark",
        .targetVersion = targetVersion,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .clearsStopAtPage = lists,
        .typeWord = "mark",
        .copiedLayers = 1,
        .reportsPageProgress = lists,
        .pageNumbersFromKeys = true,
        .stages = {beginStep, bindNote, createSibling, writeHeader, readOldIndex, readFileFeature, writeFileFeature,
                   lists ? writeKeywordList : writeKeywords, lists ? writeTitleList : writeTitles, rewritePages,
                   writeFooterAndTail, closeSibling, verifySibling, replaceNote, finishStep},
        .pageStages = {readPageAndStrokes, copyBitmapLayers, writeStrokes, copyPageDataBlocks, writePageBlock},
    };
    return step;
}

// The steps that hold the mark and its backup against their source version first.
RewriteStep checkedMarkStep(int number, std::string_view sourceVersion, std::string_view targetVersion,
                            MarkFamily family) {
    // The check lands between beginStep and bindNote, so a mark or backup that fails it is refused
    // before a sibling is created. The stage and sourceVersion belong together: steps built by
    // markStep alone set neither.
    RewriteStep step = markStep(number, targetVersion, family);
    step.sourceVersion = sourceVersion;
    insertBefore<RewriteStage>(step.stages, bindNote, checkBeforeRewrite);
    return step;
}

// Shared by steps 1 to 3. The FIVESTAR entries are dropped just before the page block is written,
// after the strokes have gone out, so the strokes are not affected.
RewriteStep oldestMarkStep(int number, bool testsExistence) {
    RewriteStep step = markStep(number, "IW_FILE_VER_20200007", MarkFamily::OneByOne);
    step.testsExistence = testsExistence;
    insertBefore<PageStage>(step.pageStages, writePageBlock, dropFiveStarEntries);
    return step;
}

}  // namespace

RewriteStep updateFileForMark1Step() {
    RewriteStep step = oldestMarkStep(1, false);
    // Replaces the full page reader of markStep; step 2 inherits this one by starting from step
    // 1's record.
    step.readPage = [](IwFileLoad& load, IwPageFeature& page, int pageNumber) {
        return load.fetchPageFeatureOld(page, pageNumber);
    };
    return step;
}

RewriteStep updateFileForMark2Step() {
    // Only the number and the existence test differ from step 1, so a change to step 1 changes
    // this step too.
    RewriteStep step = updateFileForMark1Step();
    step.number = 2;
    step.testsExistence = true;
    return step;
}

RewriteStep updateFileForMark3Step() { return oldestMarkStep(3, true); }

RewriteStep updateFileForMark4Step() {
    // Starts from markStep and not oldestMarkStep, because this step keeps the FIVESTAR entries as
    // read.
    RewriteStep step = markStep(4, "IW_FILE_VER_20200007", MarkFamily::OneByOne);
    step.testsExistence = true;
    step.staleSiblingText = "updateFile had been created and failed to remove it .errno:";
    step.seeksEndAfterFooter = true;
    return step;
}

RewriteStep updateFileForMark5Step() {
    RewriteStep step = markStep(5, "IW_FILE_VER_20200008", MarkFamily::OneByOne);
    step.testsExistence = true;
    // Runs after readPageAndStrokes, since the MAINLAYER value it tests comes from the page
    // record.
    insertBefore<PageStage>(step.pageStages, copyBitmapLayers, logPageWithoutMainLayer);
    return step;
}

RewriteStep updateFileForMark6Step() {
    return checkedMarkStep(6, "IW_FILE_VER_20200008", "IW_FILE_VER_20210009", MarkFamily::OneByOne);
}

RewriteStep updateFileForMark7Step() {
    RewriteStep step = checkedMarkStep(7, "IW_FILE_VER_20210009", "IW_FILE_VER_20210010", MarkFamily::Lists);
    // The regrouping has to come between reading and writing the strokes; placed later, it would
    // leave the written strokes in their old order.
    insertBefore<PageStage>(step.pageStages, writeStrokes, regroupStrokes);
    return step;
}

RewriteStep updateFileForMark9Step() {
    RewriteStep step = checkedMarkStep(9, "IW_FILE_VER_20220011", "IW_FILE_VER_20220013", MarkFamily::Lists);
    step.seeksEndAfterFooter = true;
    // Both file changes run after readFileFeature has filled the feature and before it is written,
    // and the new page id likewise precedes the page block. Inserted after those writes, they
    // would not reach the new mark.
    insertBefore<RewriteStage>(step.stages, writeFileFeature, addDirtyItem);
    insertBefore<RewriteStage>(step.stages, writeFileFeature, newFileId);
    insertBefore<PageStage>(step.pageStages, writePageBlock, newPageId);
    return step;
}

// Steps 1 to 5 take no backup path, as their records contain no checkBeforeRewrite stage.
std::int32_t updateFileForMark1(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFileForMark1Step(), dataFile, common, std::move(path));
}
std::int32_t updateFileForMark2(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFileForMark2Step(), dataFile, common, std::move(path));
}
std::int32_t updateFileForMark3(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFileForMark3Step(), dataFile, common, std::move(path));
}
std::int32_t updateFileForMark4(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFileForMark4Step(), dataFile, common, std::move(path));
}
std::int32_t updateFileForMark5(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFileForMark5Step(), dataFile, common, std::move(path));
}
// From step 6 on the backup path is passed along for the check that checkedMarkStep inserts.
std::int32_t updateFileForMark6(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFileForMark6Step(), dataFile, common, std::move(path), std::move(bakPath));
}
std::int32_t updateFileForMark7(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFileForMark7Step(), dataFile, common, std::move(path), std::move(bakPath));
}
std::int32_t updateFileForMark9(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFileForMark9Step(), dataFile, common, std::move(path), std::move(bakPath));
}

}  // namespace notecore
