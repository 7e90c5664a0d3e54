#pragma once
// A note or mark page loaded into the editing context and fitted to the context's rotation, the
// library's page-size class and an optional trimming to the context's screen rectangle. A layer
// is decoded from its stored bitmap, or redrawn from the page's strokes whenever the page has to
// be adapted (another size class, trimming, a wide rotation).

#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

// Replaces the context's strokes with the page's, then fills the image of every listed layer
// ("BGLAYER" only gets its save flag) and sets the listed layers' save flags. 0; 30 file not
// loadable, 60 strokes unreadable, 17 footer or page record unreadable, 5 conversion flag
// unknown, 24 rotation type unknown or not suited to the page's orientation, 61 a layer not
// decoded. A failure after the strokes were read leaves them, and the layers filled so far, in
// the context.
std::int32_t loadNotePage(IwCommon& common, std::string path, std::int32_t page, std::string layers,
                          std::int32_t rotationType, bool trimming);

// Fills the context's image of one layer of the page, redrawing from a stroke list of its own
// when the page must be adapted; the context's strokes and save flags stay. 0; 30, 17, 5 or 24.
std::int32_t loadNotePageLayer(IwCommon& common, std::string path, std::int32_t page, std::string layerName,
                               std::int32_t rotationType, std::int32_t pageOrientation);

}  // namespace notecore
