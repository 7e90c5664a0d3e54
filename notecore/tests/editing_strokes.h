#pragma once
// The fixture's strokes as the library holds them.

#include "IwProcess/iwprocessglobal/trail_record.h"
#include "note_fixture/editing_note.h"

#include <gtest/gtest.h>

namespace notecore::test {

inline TrailContainer trailOf(const iw::test::StrokeFields& fields) {
    const iw::test::StrokeRecord record(fields);
    TrailContainer trail;
    EXPECT_EQ(data2Trail(reinterpret_cast<const unsigned char*>(record.bytes().data()), record.size(), trail), 0);
    return trail;
}

inline std::string recordOf(const iw::test::StrokeFields& fields) { return iw::test::StrokeRecord(fields).bytes(); }

}  // namespace notecore::test
