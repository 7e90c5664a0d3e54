#pragma once
// The one reader of stroke records, for the current layout and the five older ones. A layout
// says how wide its header and per-point items are, how far its body reaches and how it checks
// the axis field; everything else is read the same way.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstddef>
#include <cstdint>

namespace notecore {

struct RecordLayout {
    // The last body item a record of the layout may hold.
    enum class Extent {
        ThroughEpaGrays,     // items 1 to 7
        ThroughControlNums,  // items 1 to 9
        ThroughGroupFields,  // items 1 to 9, then item 10 when present
        ThroughTrailType,    // items 1 to 20, the tail as far as present
        Complete,            // items 1 to 26, the tail as far as present
    };
    enum class AxisCheck {
        None,
        Current,  // "m_emrPointAxis != 1"
        Legacy,   // a line of 90 letters "S"
    };

    std::size_t headerSize;
    std::size_t pressureSize;
    std::size_t angleSize;
    std::size_t drawBitSize;
    Extent extent;
    AxisCheck axisCheck;
    bool logsFailures;
    std::size_t reservedValueNeeds;  // bytes that must remain before m_reservedValue is read
};

// The current layout.
extern const RecordLayout kCurrentRecordLayout;

// data2Trail for any layout: 0, or -1 for a malformed record.
std::int32_t readTrailRecord(const unsigned char* data, std::int32_t length, TrailContainer& trail,
                             const RecordLayout& layout);

}  // namespace notecore
