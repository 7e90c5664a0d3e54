#pragma once
// The stand-in engine's recognition rule. Strokes whose vertical extents overlap form a line,
// lines top to bottom; within a line a horizontal gap wider than the line's height starts a
// word, words left to right with " " words between them. A word's label is
// "<lang>:<stroke count>", its box the strokes' box times the editor's scale factors.

#include "sdk/iink.h"

#include <string>
#include <vector>

namespace iink::stand_in {

using Stroke = std::vector<PointerEvent>;

// The JIIX document {"type": "Raw Content", "elements": [one "Text" element per line]}.
std::string recognisedJiix(const std::vector<Stroke>& strokes, const std::string& lang, float scaleX, float scaleY);

}  // namespace iink::stand_in
