#pragma once
// A page of a 20230015 mark: what it takes from its THUMBNAILTYPE (its ORIENTATION and which of
// the context's two mark page images it is drawn on), and the page stage that applies it.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>

namespace notecore {

// 1000 (upright portrait) for THUMBNAILTYPE 0 and 1, read as an unsigned number; 1090
// (landscape turned by 90 degrees) for any other value, negative ones included.
std::int32_t markOrientationOf(std::int32_t thumbnailType);

// Fills with 255 the landscape mark page image for THUMBNAILTYPE 11 and 21, the portrait one
// otherwise. An image the context lacks is left alone.
void clearMarkPageImage(IwCommon& common, std::int32_t thumbnailType);

// The page stage: the mark page image cleared when the page has a main layer, ORIENTATION from
// THUMBNAILTYPE, and the recognition, external-link and id-table offsets 0, since a 20230015
// mark carries none of those blocks.
std::int32_t prepareMark15Page(RewriteRun& run, PageRewrite& page);

}  // namespace notecore
