#pragma once
// The title and outgoing-link stages of the two late note steps, on the rewrite engine. Each
// writes, per entry in footer order, its bitmap block, then its record block naming it, and
// adds the entry's new footer key. Incoming links (LINKI_) are not carried.
//
//   20220013 -> 20230014   whole-page bitmaps cut to TITLERECT / LINKRECT and recoded
//                           (annotation_bitmap_cut.h); keys page + y + x + h + w, negative
//                           parts "0000"; a title or link without bitmap, or with a rectangle
//                           that is not inside the page, fails (13)
//   20230014 -> 20230015   the old grey codes of every title bitmap and of every link bitmap
//                           outside link style 24 rewritten (rleCodesToGrey); title styles
//                           renumbered; title keys page + y + x of TITLERECT (negatives kept),
//                           link keys page + y + x + h + w (negatives "0000"); the number of
//                           records must match the footer (13)

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"

#include <cstdint>

namespace notecore {

std::int32_t writeCutTitles(RewriteRun& run);
std::int32_t writeCutLinks(RewriteRun& run);
std::int32_t writeRecodedTitles(RewriteRun& run);
std::int32_t writeRecodedLinks(RewriteRun& run);

}  // namespace notecore
