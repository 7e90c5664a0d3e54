#pragma once
// Mark pages: whether a page holds handwriting, and its MAINLAYER as a 32-bit picture, loaded
// into the editing context or drawn on its own through a mark colour.

#include "IwProcess/iwcommon.h"
#include "notecore/notecore.h"

#include <cstdint>
#include <string>

namespace notecore {

// True when no stroke of the page is live ink: every stroke is erased, an area erase, a
// selection, a clear screen or an eraser line; also when the file or page cannot be read.
bool fetchMarkPageTrails(std::string path, std::int32_t page);

// Resets the context's layers, loads the page's MAINLAYER at the context's rotation (trimmed to
// the screen rectangle when asked) and gives it through the layer palette, status 1; the failure
// record when the page cannot be loaded.
CNoteImage loadMarkPage(IwCommon& common, std::string path, std::int32_t page, bool trimming);

// The page's stored MAINLAYER at its own orientation and size through the mark palette of the
// colour type, red and blue exchanged, status 1; the failure record, with no layer read, for an
// empty page, and for one that cannot be read.
CNoteImage loadColouredMarkPage(std::string path, std::int32_t page, std::int32_t colourType);

}  // namespace notecore
