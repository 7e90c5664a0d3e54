#pragma once
// The part of a data-file handle through which a file is changed in place (page moves and
// deletions, layer changes). Every change appends through an AppendTransaction: new blocks, a
// complete new footer and a tail naming it go after the old end (in_place_edit.h), and a failure
// before the new tail is on the device cuts the file back to its old end, so it reads as before.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// A context's dirty switch and generation counter. With the switch on, an edit that counts as
// a save raises the counter by one and stores it as the footer's DIRTY value.
struct DirtyPair {
    std::uint8_t& flag;
    std::int32_t& pages;
};

class IwFileChange : public IwFilePart {
public:
    // Binds the part; "init_filechange error" for an empty path.
    bool init_filechange(std::string path) { return bind(std::move(path), "init_filechange error"); }

    // Stores the page record as the page's new block: the block, then the footer with the page's
    // PAGE item naming it, then the tail. Codes: 0; 12 not bound, 30 file not loadable, 14 footer
    // not read, 6 no PAGE item of the page, 1 open for writing failed, 17 tail check failed,
    // 18 a write failed (also an item the block writer refuses), 33 flush, sync or close failed.
    // Every failure leaves the file's bytes as they were.
    std::int32_t changePageFeature(const IwPageFeature& page, int pageNumber);
    // The same with the footer the caller read from this file.
    std::int32_t changePageFeature(const IwPageFeature& page, const IwFileIndexModule& index, int pageNumber);

    // Page edits, rewriting only the footer's page keys and FILE_FEATURE (and, for the last page
    // of a one-page note, the emptied page). Codes: 0; 3 page beyond the count (deletion) or a
    // bad pair (move); 5 page below 1, or the one-page note's style block missing; 12 unbound;
    // 13 / 14 footer or FILE_FEATURE unread; 1 not opened; 14 end not found; 18 a write failed;
    // 26 / 27 the one page or its layers unread; 30 not loadable; 33 the final close failed;
    // 40 footer items not updated.
    std::int32_t deletePage(DirtyPair dirty, int page);
    std::int32_t deletePages(DirtyPair dirty, std::vector<int> pages);
    std::int32_t movePage(int src, int dest);

    // Stores the layer (with its RLE bytes) as the page's layer of that name. 0; 1, 12, 13, 15
    // (layer type not the file type), 17, 18, 30 or 33.
    std::int32_t changeLayer(IwLayerFeature& layer, int page, const std::string& layerName);
    // Stores the strokes (cleaned first when cleanUp is set) as the page's new stroke block and
    // its live main-layer five-star strokes as its FIVESTAR entries, and counts a save in DIRTY.
    // 0; 1, 12, 13, 17, 18, 30 or 33.
    std::int32_t saveNotePath(int page, TrailList& strokes, DirtyPair dirty, bool cleanUp);
};

}  // namespace notecore
