#pragma once
// How a page is rendered for a target rotation type and model: the first steps that the page
// render and the layer pictures share.

#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>

namespace notecore {

struct PageRenderPlan {
    std::int32_t code = 0;  // 0, or why the page cannot be rendered
    PageSize target;        // the size to render at
    // Set when the target page is wider or narrower than the stored one: the layers are then
    // redrawn from trails, which hold the page's strokes at the target size.
    bool redraw = false;
    TrailList trails;
};

// Opens the file, checks the page number and reads the file record; the stored size is the
// file's normalised model at pageOrientation, the target size the model at rotationType. Only
// the widths decide a redraw; for one, the strokes are loaded, their title and link rectangles
// scaled by target width / stored width and every stroke given the target size. Codes: 30
// "init_datafile error", 24 "illeage para iPage", 13 "fetchFileFeature error", 17
// "loadNotePagePath error".
PageRenderPlan planPageRender(const std::string& path, int pageNumber, std::int32_t rotationType,
                              std::int32_t pageOrientation, const std::string& model);

}  // namespace notecore
