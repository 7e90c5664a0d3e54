#pragma once
// Steps 7 to 9 of the note upgrade chain, as records of the rewrite engine:
//
//   updateFile7   20210009 -> 20210010   strokes regrouped by layer (layer_regrouping.h), the
//                                        cover item, BGLAYER named in LAYERSEQ; a stop at a
//                                        page boundary is cleared
//   updateFile8   20210010 -> 20220011   without TITLE_ entries only the header is rewritten,
//                                        in place; otherwise the titles become title strokes of
//                                        their pages with their pixels drawn into MAINLAYER
//                                        (title_redraw.h), no TITLE_ entry is written, every
//                                        style is copied and BGLAYER is built on the page style
//   updateFile9   20220011 -> 20220013   DIRTY "0", a new FILE_ID and new PAGEIDs, the titles
//                                        copied again one by one, LAYERSEQ as read
//
// Each takes the caller's backup path for the check before it (35).

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

RewriteStep updateFile7Step();
RewriteStep updateFile8Step();
RewriteStep updateFile9Step();

std::int32_t updateFile7(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);
std::int32_t updateFile8(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);
std::int32_t updateFile9(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);

}  // namespace notecore
