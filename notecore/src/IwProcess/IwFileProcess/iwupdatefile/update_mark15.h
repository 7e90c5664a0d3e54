#pragma once
// The last step of the mark chain, 20230014 to 20230015, a record of the rewrite engine in the
// mark layout. The mark keeps its highlight block (right behind the header), FILE_FEATURE with
// HORIZONTAL_CHECK 1 (so it asks for its landscape pages), its PDF style list, its keywords and,
// per page, its MAINLAYER and page block; titles, covers, styles and links are left out. A page
// takes its ORIENTATION from THUMBNAILTYPE and clears the context's mark page image it is drawn
// on; its strokes come through the stroke source of 20230014, colours upgraded. The footer gets
// ("DIRTY", "0"). The stop flag is tested at every page and cleared when the step stops (52).

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

RewriteStep updateMark15Step();

// The context's mark page images come from the mark initialisation; a context without them
// upgrades all the same.
std::int32_t updateMark15(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);

}  // namespace notecore
