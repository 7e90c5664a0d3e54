#pragma once
// The readers' walks over the library's lists: the characters of a structured-text page in the
// numbering of findClosestInPage, an outline depth first, and a line's reading direction.

#include "pdf_engine_binding/pdf_views.h"

namespace pdf_engine {

// Visits every character of the text blocks (other blocks skipped) with its index from 0.
template <typename Visit>
void forEachCharacter(StextPageView page, Visit&& visit) {
    int index = 0;
    for (StextBlockView block = page.first_block(); !block.isNull(); block = block.next()) {
        if (block.type() != StextBlockView::kTextBlock) continue;
        for (StextLineView line = block.first_line(); !line.isNull(); line = line.next())
            for (StextCharView ch = line.first_char(); !ch.isNull(); ch = ch.next()) visit(index++, line, ch);
    }
}

// Visits each entry with its depth: an entry, then its children, then its next sibling.
template <typename Visit>
void walkOutline(OutlineView entry, Visit&& visit, int depth = 0) {
    for (; !entry.isNull(); entry = entry.next()) {
        visit(entry, depth);
        walkOutline(entry.down(), visit, depth + 1);
    }
}

// The line's direction by the reader's rule: from 0, each character above 0 with an even bidi
// level moves it by its class; one with an odd level makes the line right-to-left at once.
// 1 left-to-right, -1 right-to-left, 0 none decided.
int lineDirection(StextLineView line);
inline bool isRightToLeft(StextLineView line) { return lineDirection(line) == -1; }

}  // namespace pdf_engine
