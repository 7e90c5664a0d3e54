#pragma once
// The caller's temporary stroke file brought back into a note page: the page is loaded into the
// editing context at its own orientation, every stroke of the file newer than the page's strokes
// is replayed through the stroke dispatcher (erasers drop the title and link records they touch
// from the note at once), the touched layers are redrawn and the page goes to the save step.
//
// The temporary file holds records {int32 length L, L bytes of one stroke record} up to its end.
// It is never removed here: the save step writes nothing, so the file is still the only copy of
// the strokes it holds.

#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

// True once the replay ran to its end; the context then holds four blank layers at its own
// rotation and no strokes. False, with the context as far as the replay got, when the note or
// page cannot be read or loaded, a record's length does not fit in the file, a record does not
// decode ("data2Trail error", nothing replayed), or the save step fails.
bool loadNoteDataFromFileImpl(IwCommon& common, const std::string& notePath, const std::string& temporaryPath,
                              std::int32_t page);

}  // namespace notecore
