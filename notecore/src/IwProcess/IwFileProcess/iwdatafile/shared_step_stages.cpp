/*
 * Stage functions that rewrite steps plug in: each works on the run or page in memory and returns
 * 0 to continue, while a failed regrouping returns what closeAfterFailure makes of code 18.
 */
#include "IwProcess/IwFileProcess/iwdatafile/shared_step_stages.h"

#include "IwProcess/IwFileProcess/iwdatafile/layer_regrouping.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"

namespace notecore {

std::int32_t regroupStrokes(RewriteRun& run, PageRewrite& /*page*/) {
    return regroupStrokesByLayer(run.common, run.common.trails) ? 0 : run.closeAfterFailure(18);
}

std::int32_t newFileId(RewriteRun& run) {
    run.feature.setFileId(generateFileId());
    return 0;
}

std::int32_t newPageId(RewriteRun& /*run*/, PageRewrite& page) {
    page.record.m_pageid = generatePageId(true);
    return 0;
}

}  // namespace notecore
