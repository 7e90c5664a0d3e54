#pragma once
// Stages that note and mark steps share: the strokes of a page regrouped by layer (the steps to
// 20210010), and new identities (the steps to 20220013), so two copies of one file upgraded
// apart never share them.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

// A stop seen while the white strokes are removed ends the step with 18 (the remover logged it).
std::int32_t regroupStrokes(RewriteRun& run, PageRewrite& page);
std::int32_t newFileId(RewriteRun& run);                   // before FILE_FEATURE is written
std::int32_t newPageId(RewriteRun& run, PageRewrite& page);  // before the page block

}  // namespace notecore
