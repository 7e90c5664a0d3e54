#pragma once
// Strokes taken over onto another page get that page's numbers, as a new page's strokes do,
// and their references (m_controlNums, m_reservedNums, m_reservedIndex) follow the strokes they
// name, so the page still reads as one consistent set.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

namespace notecore {

// Numbers the strokes 1, 2, 3, ... in order. A reference that names a stroke of the list gets
// that stroke's new number (the first stroke that had the number, should two share it). A list
// entry that names none is dropped: after the renumbering it could name another stroke. Only a
// positive m_reservedIndex is a reference (as deleteTrails reads it); any other value stays.
void renumberAsNewPage(TrailList& strokes);

}  // namespace notecore
