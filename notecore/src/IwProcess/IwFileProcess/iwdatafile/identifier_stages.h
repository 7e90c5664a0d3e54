#pragma once
// Stages that give a rewritten file identities of its own: a new FILE_ID in FILE_FEATURE and a
// new PAGEID on every page, so two copies of one file upgraded apart never share them.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

std::int32_t giveNewFileId(RewriteRun& run);                       // before FILE_FEATURE is written
std::int32_t giveNewPageId(RewriteRun& run, PageRewrite& page);    // before the page block

}  // namespace notecore
