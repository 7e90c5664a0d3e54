#pragma once
// Dropping listed title or link records of one page from a note's footer. The records' blocks
// stay in the file; a new footer without their items and a tail naming it are appended through
// an AppendTransaction, so a failure before the new tail is on the device leaves the file as it
// was. Positions count the page's entries of the kind from 1 in footer order, as the readers of
// IwDataProcess/page_annotation_rects.h list them.
//
// Codes: 0; 30 the file cannot be loaded, 14 footer unreadable or tail wrong, 1 not opened,
// 40 DIRTY not updated, 18 a write failed, 33 flush, sync or close failed. The dirty counter
// changes only on success.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"

#include <cstdint>
#include <string>

namespace notecore {

// positions: decimal positions joined by "," ("2,5"); an element that is empty, not a number or
// outside the page's entries drops nothing, and a position listed twice drops its entry once.
// An empty list still appends a footer and tail (and counts a dirty generation).
std::int32_t eraseTitlesByPage(DirtyPair dirty, std::string path, std::int32_t page, std::string positions);
// The same for the page's LINKO_ (incoming 0) or LINKI_ (incoming 1) entries.
std::int32_t eraseLinksByPage(DirtyPair dirty, std::string path, std::int32_t page, std::string positions,
                              std::int32_t incoming);

}  // namespace notecore
