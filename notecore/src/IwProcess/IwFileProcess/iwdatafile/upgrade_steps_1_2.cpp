/*
 * Describes and runs the first two upgrade steps. Both start from oldPageStep, which fixes the
 * target version, the old page reader and the stages, and runRewriteStep does the actual work from
 * that description.
 */
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_1_2.h"

namespace notecore {
namespace {

// Settings changed here reach both steps; what belongs to one step alone is set on the returned
// copy.
RewriteStep oldPageStep(int number) {
    return RewriteStep{
        .number = number,
        .targetVersion = kStepOneTwoTarget,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeatureOld(page, pageNumber); },
        .fiveStars = FiveStarRule::FromStrokes,
        .stages = schemeStages(),
        .pageStages = schemePageStages(),
    };
}

}  // namespace

RewriteStep updateFile1Step() {
    RewriteStep step = oldPageStep(1);
    // Step 1 differs from step 2 in its number and in these two settings only.
    step.testsExistence = true;
    step.keywordItemFailure = "writeModuleItemToFile error";
    return step;
}

RewriteStep updateFile2Step() { return oldPageStep(2); }

std::int32_t updateFile1(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFile1Step(), dataFile, common, std::move(path));
}

std::int32_t updateFile2(IwDataFile& dataFile, IwCommon& common, std::string path) {
    return runRewriteStep(updateFile2Step(), dataFile, common, std::move(path));
}

}  // namespace notecore
