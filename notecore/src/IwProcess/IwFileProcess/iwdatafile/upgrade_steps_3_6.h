#pragma once
// Steps 3 to 6 of the note upgrade chain, each a record of the rewrite engine:
//
//   step  reads     writes    FIVESTAR      differences
//   3     20200005  20200007  from strokes  tests the note exists (21); "page has no path data"
//                                           at WARNING; a failed close after a failure keeps
//                                           the failure's code, except in the styles stage (25)
//   4     20200006  20200007  as read       "have style data" per STYLE_ entry
//   5     20200007  20200008  as read       as 4; a failed close never gives 25
//   6     20200008  20210009  as read       as 5; the note and its backup checked first (35);
//                                           a user style's BGLAYER names "STYLE_" + PAGESTYLE +
//                                           PAGESTYLEMD5; BGLAYER added to every LAYERSEQ
//
// Pages are read with every key of the page record but the stroke block, whose strokes come
// through the stroke source of the note's version.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

// The page stage that names BGLAYER in the page's LAYERSEQ (background_layer_sequence.h).
std::int32_t addBackgroundToLayerSeq(RewriteRun& run, PageRewrite& page);

RewriteStep updateFile3Step();
RewriteStep updateFile4Step();
RewriteStep updateFile5Step();
RewriteStep updateFile6Step();

std::int32_t updateFile3(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFile4(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFile5(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFile6(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);

}  // namespace notecore
