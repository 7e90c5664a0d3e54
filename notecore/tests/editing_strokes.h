#pragma once
// The fixture's strokes as the library holds them (trailOf) and as record bytes.

#include "note_fixture/editing_note.h"
#include "stroke_samples.h"

namespace notecore::test {

inline std::string recordOf(const iw::test::StrokeFields& fields) { return iw::test::StrokeRecord(fields).bytes(); }

}  // namespace notecore::test
