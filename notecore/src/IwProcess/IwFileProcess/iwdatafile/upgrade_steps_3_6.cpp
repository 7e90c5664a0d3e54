/*
 * Builds the rewrite records of steps 3 to 6 and runs each through runRewriteStep. Steps 3 to 5
 * start from one base record, currentPageStep, and override the fields in which they differ; step
 * 6 starts from the finished record of step 5 instead. Extra stages are placed relative to named
 * ones, because their position in the list decides what has been done when they run.
 */
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_3_6.h"

#include "IwProcess/IwFileProcess/iwdatafile/background_layer_sequence.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"


namespace notecore {
namespace {

RewriteStep currentPageStep(int number, std::string_view targetVersion) {
    return RewriteStep{
        .number = number,
        .targetVersion = targetVersion,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .stages = schemeStages(),
        .pageStages = schemePageStages(),
    };
}

}  // namespace

// Moves the sequence out of the record and assigns the extended one back, so m_layerseq is whole
// again when the page block is written. Steps 7 and 8 place this stage in their own page lists
// too.
std::int32_t addBackgroundToLayerSeq(RewriteRun& /*run*/, PageRewrite& page) {
    page.record.m_layerseq = withBackgroundLayer(std::move(page.record.m_layerseq), page.number);
    return 0;
}

RewriteStep updateFile3Step() {
    RewriteStep step = currentPageStep(3, "IW_FILE_VER_20200007");
    step.fiveStars = FiveStarRule::FromStrokes;
    step.testsExistence = true;
    step.closeFailure = CloseFailureRule::FailureCodeButStyles;
    step.warnsPageWithoutStrokes = true;
    return step;
}

RewriteStep updateFile4Step() {
    RewriteStep step = currentPageStep(4, "IW_FILE_VER_20200007");
    step.logsStyleEntries = true;
    return step;
}

RewriteStep updateFile5Step() {
    RewriteStep step = currentPageStep(5, "IW_FILE_VER_20200008");
    step.logsStyleEntries = true;
    step.closeFailure = CloseFailureRule::FailureCode;
    return step;
}

RewriteStep updateFile6Step() {
    // Taking step 5 whole carries over its style logging and its FailureCode rule. Number and
    // target must then be set again, or the run would still be step 5 writing 20200008.
    RewriteStep step = updateFile5Step();
    step.number = 6;
    step.targetVersion = "IW_FILE_VER_20210009";
    step.sourceVersion = "IW_FILE_VER_20200008";
    step.backgroundStyleKey = BackgroundStyleKey::UserStyleWithMd5;
    // The check runs after the begin line and before the note is bound.
    insertBefore<RewriteStage>(step.stages, bindNote, checkBeforeRewrite);
    // Has to come ahead of writePageBlock, as a change to the record after that would not reach
    // the block.
    insertBefore<PageStage>(step.pageStages, writePageBlock, addBackgroundToLayerSeq);
    return step;
}

std::int32_t updateFile3(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFile3Step(), dataFile, common, std::move(path));
}

std::int32_t updateFile4(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFile4Step(), dataFile, common, std::move(path));
}

std::int32_t updateFile5(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFile5Step(), dataFile, common, std::move(path));
}

std::int32_t updateFile6(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath) {
    return runRewriteStep(updateFile6Step(), dataFile, common, std::move(path), std::move(bakPath));
}

}  // namespace notecore
