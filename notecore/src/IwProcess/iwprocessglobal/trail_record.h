#pragma once
// The stroke record: the serialised form of one TrailContainer in the current layout
// (trail_record_format.h, docs/notecore-strokes.md). A record carries no length of its own;
// the TOTALPATH block frames it.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>

namespace notecore {

// Writes the stroke's record into buffer, which the caller allocated with exactly
// trail.dataSize() bytes and owns. A predictName or m_reservedText longer than 51 bytes is
// cut to 51 with a warning. Never fails, never allocates.
void trail2Data(const TrailContainer& trail, unsigned char* buffer);

// Reads one record of length bytes into a freshly constructed stroke. 0 on success, also when
// the record ends at one of the optional points of the tail (fields not reached keep their
// values); -1 when it is malformed: a header too short, a count or length negative or larger
// than the bytes left, a field cut off outside the optional points. Each -1 logs the field's
// name. On -1 the stroke holds what was read so far; the caller discards it.
std::int32_t data2Trail(const unsigned char* data, std::int32_t length, TrailContainer& trail);

}  // namespace notecore
