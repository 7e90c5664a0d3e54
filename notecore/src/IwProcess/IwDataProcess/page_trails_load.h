#pragma once
// Reading the strokes of one page from its TOTALPATH block, into a caller's stroke list or into
// the editing context's strokes. The file is opened for reading only and closed again; the
// destination is replaced only on success. Codes: 0; 2 "wrong sNotePath" when the file cannot
// be opened as a data file; 26 "fetchPageFeature error" when the page or its strokes cannot
// be read.

#include "IwProcess/iwcommon.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>

namespace notecore {

std::int32_t loadNotePagePath(TrailList& trails, std::string notePath, std::int32_t pageNumber);
std::int32_t loadNotePagePath(IwCommon& common, std::string notePath, std::int32_t pageNumber);

}  // namespace notecore
