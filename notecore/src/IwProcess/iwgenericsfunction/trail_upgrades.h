#pragma once
// The conversions that bring one stroke of an older note to the form of a newer one, each on
// its own so that every loader and upgrade step that needs one applies the same.
//
// Kind texts of title and link strokes are comma lists of Base64 fields; "none" (or an empty
// field) stands for an empty text. The older form has 10 fields, the newer 14, each followed by
// ",", so the text ends with ",".

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace notecore {

inline constexpr std::size_t kNarrowKindFields = 10;
inline constexpr std::size_t kWideKindFields = 14;

// The decoded fields of a kind text, "none" and empty fields as empty texts.
std::vector<std::string> decodeKindFields(const std::string& kindText);
// The first count fields (missing ones empty), each Base64-encoded and followed by ",".
std::string encodeKindFields(const std::vector<std::string>& fields, std::size_t count);

enum class KindTextWidening {
    NotAnnotation,    // neither title nor link stroke: left as it is
    Widened,          // 10 fields became 14, the points became the rectangle's outline
    AlreadyWide,      // 14 fields: left as it is
    WrongFieldCount,  // any other count: left as it is, an error logged
};

// A title or link stroke of 10 kind-text fields gets the 14-field text (fields 11 to 14 "0",
// "none", "none", "none") and, as its points, its rectangle (field 5) in digitizer units of the
// 1404 x 1872 upright page and the stroke's maxX and maxY: a title the two corners (X, Y) and
// (X + W, Y + H), a link the closed outline (X + W, Y + H), (X + W, Y), (X, Y), (X, Y + H),
// (X + W, Y + H); each point with pressure 0, angle 0 and its draw bit set; render flag 1.
KindTextWidening widenKindText(TrailContainer& trail);

// The colour form of files from 20230015 on: render flag and draw version 1, the grey colour
// codes converted (convertColorForVersion) and a title's kind text upgraded (upgradeTitleText).
void upgradeTrailColor(TrailContainer& trail);

}  // namespace notecore
