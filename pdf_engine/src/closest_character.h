#pragma once
// The closest-character search of text selection: which character of a structured-text page
// a point falls on or nearest to.

#include <mupdf/fitz.h>

namespace pdf_engine {

// Characters of text blocks are numbered from 0 in reading order (block by block, line by
// line). The line chosen: one that contains the point (across its baseline within half its
// largest character size, along it between the left edge of its first and the right edge of
// its last character) wins outright; else, among lines whose band holds the point, the one
// nearest along; else the nearest across (ties go to the later line). Within that line, the
// character whose middle is nearest along the line. 0 for a page without text lines.
int closestCharacter(const fz_stext_page* page, fz_point point);

}  // namespace pdf_engine
