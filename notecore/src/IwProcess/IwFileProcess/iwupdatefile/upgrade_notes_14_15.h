#pragma once
// The last two steps of the note upgrade chain, as records of the rewrite engine:
//
//   updateNote14   20220013 -> 20230014   without TITLE_ and LINKO_ entries only the header is
//                                         rewritten, in place; otherwise the whole-page title
//                                         and link bitmaps are cut to their rectangles, the
//                                         PDFSTYLELIST block is copied, LINKI_ entries are left
//                                         out, every style is copied, and pages lose their
//                                         recognition, external-link and id-table offsets
//   updateNote15   20230014 -> 20230015   the highlight block behind the header, the old grey
//                                         codes of title and link bitmaps and two title styles
//                                         renewed, pages upright (ORIENTATION 1000)
//
// The strokes come through the stroke source of the note's version, which widens old title and
// link kind texts (20220013) or upgrades the colours (20230014). Both steps take the caller's
// backup path for the check before them (35) and leave a stop request set.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

RewriteStep updateNote14Step();
RewriteStep updateNote15Step();

std::int32_t updateNote14(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);
std::int32_t updateNote15(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);

}  // namespace notecore
