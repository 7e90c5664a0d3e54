#pragma once
// Title and link records kept in step with a page's strokes in the editing context. An eraser
// that touches the rectangle of a title or outgoing-link record marks the record's stroke erased
// in the context and drops the record from the note at once; a clear screen drops the records
// of the strokes it clears.
//
// The touch tests mark the eraser's area with 254 in the context's LASSOLAYER (filled with 0
// first): an area-erase stroke as the filled polygon of its points, a line eraser or eraser
// selection as its drawn path. A record's rectangle text of fewer than four parts (the
// placeholder of an unreadable record among them) is never hit.

#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/rect.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace notecore {

// (position of the dropped record, m_trailNumInPage of the stroke marked erased).
using TitleLinkHits = std::vector<std::pair<std::int32_t, std::int32_t>>;

// "[" width " x " height " from (" x ", " y ")]".
std::ostream& writeRect(std::ostream& stream, const Rect& rect);

// The records the stroke touches, each matched to the first live title (link) stroke of the
// context whose rectangle is within 1 of the record's; those strokes become -1 and the records
// leave the file. When the removal fails, the strokes get their former status back and the
// result is empty.
TitleLinkHits eraseTitlesByAreaTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                     const TrailContainer& stroke);
TitleLinkHits eraseLinksByAreaTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                    const TrailContainer& stroke);
TitleLinkHits eraseTitlesByEraserTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                       TrailContainer stroke);
TitleLinkHits eraseLinksByEraserTrail(IwCommon& common, const std::string& path, std::int32_t page,
                                      TrailContainer stroke);

// The strokes the clear-screen stroke lists get the status; copies of the title strokes among
// them go to titles, of the link strokes to links.
void collectClearedTitleAndLinkTrails(TrailList& trails, const TrailContainer& clearScreen, TrailList& titles,
                                      TrailList& links, std::int32_t status);

enum class TrailRecordMode {
    // Drops the page's TITLE_ (LINKO_) records whose rectangles are within 1 of the listed
    // title (link) strokes' rectangles, converted into the page's frame for titles; the footer
    // is rewritten also when none matches. False when the file cannot be read or a write fails.
    Remove = 0,
    // Appends a record for each listed title (link) stroke, in list order
    // (IwFileAdd::createPageTitle, createPageLink); false at the first that fails, the records
    // of the strokes before it written.
    Create = 1,
};

// Strokes of the other kind in the list are passed over.
bool processTitleByTrails(IwCommon& common, const std::string& path, std::int32_t page, const TrailList& strokes,
                          TrailRecordMode mode);
bool processLinkByTrails(IwCommon& common, const std::string& path, std::int32_t page, const TrailList& strokes,
                         TrailRecordMode mode);

}  // namespace notecore
