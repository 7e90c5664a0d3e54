#pragma once
// Reading order of recognised text, from the items' own corner points: the edge from an item's
// first to its second corner point is its reading direction. The direction of a group is the
// mean of its items' unit edges; items are then grouped into rows across that direction (within
// a tolerance of 10 pixels for blocks and lines, 5 for words) and follow it within a row. So
// horizontal text reads top to bottom, then left to right, and columns read downwards come right
// to left. A group without a usable edge falls back to y, then x, with the same tolerances.
// Each step returns new items and leaves its argument as it was.

#include "text_recognition/recognized_text.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

using text_recognition::TextBlock;
using text_recognition::TextElement;
using text_recognition::TextLine;

// The blocks in reading order (their direction from the lines of every block), each with its
// lines ordered by sortLines.
std::vector<TextBlock> sortTextBlocks(const std::vector<TextBlock>& blocks);
// The lines in reading order, each with its words ordered by sortElements.
std::vector<TextLine> sortLines(const std::vector<TextLine>& lines);
std::vector<TextElement> sortElements(const std::vector<TextElement>& elements);

// The words of a line joined with one blank, the lines of a block and the blocks joined with
// "\n"; the recogniser's own texts of blocks and lines are not used.
QString _getSortedTextContent(const std::vector<TextBlock>& blocks);

}  // namespace iw::knowledge_base
