#pragma once
// The part of a data-file handle through which pages, layers and blocks are appended to a file.

#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

class IwCommon;

class IwFileAdd : public IwFilePart {
public:
    // Binds the part; "init_fileadd error" for an empty path.
    bool init_fileadd(std::string path) { return bind(std::move(path), "init_fileadd error"); }

    // Appends the layer to the end of the file at destination (not this part's path): its
    // bitmap data block when it holds one, then its layer block, whose offset goes to
    // layerOffset. LAYERBITMAP becomes the new data block's offset, or 0 without bitmap data
    // (an old offset would name bytes of another file). Flushes, syncs and closes the file.
    // 0; 1, 18, 25, 33 or 38 after logging.
    std::int32_t addLayerFeatureToFile(IwLayerFeature& layer, std::string destination, std::int32_t& layerOffset);
    // The same at the position of the caller's stream, which the caller keeps at the file's
    // end; the stream stays open (closed after a failed write), nothing flushed or synced. 0, or
    // 18 after logging.
    static std::int32_t addLayerFeatureToFile(IwLayerFeature& layer, IwStream& destination, std::int32_t& layerOffset);

    // Copies page srcPage of the note at path to page destPage of the same note; the pages from
    // destPage on move one up with their keywords, titles and links. The copy gets a new page
    // id, copies of the layers, page data blocks, keywords, titles and links, and shares the
    // stroke block and the background with its source. Appends only. 0; 12 unbound,
    // 30 not loadable, 13 footer or page unread, 24 a page outside 1 to the count (destPage to
    // the count + 1), 51 / 47 a keyword / title or link unread, 27 a layer unread, 5 a layer not
    // appended, 1 not opened, 14 end not found, 18 a write failed, 3 the PAGE item not added,
    // 33 the final close failed.
    std::int32_t copyNotePageImpl(std::string path, int srcPage, int destPage);

    // Copies the pages of the note at srcPath to the note at dstPath, in ascending order from
    // destPage on (a page listed twice is copied twice); the destination's pages from destPage
    // on follow them with their keys. A missing destination is first made an empty note of the
    // source's model (and removed again when that fails). Each copy carries its layers, a
    // STYLE_ block of its style unless the destination has one, its stroke block and page data
    // blocks, keywords, titles and outgoing links (incoming links stay behind); renewIds gives
    // the copies new page ids. Appends only: a failure leaves the destination as it was, or as
    // it was made. 0; 12 unbound, 24 no page or destPage outside 1 to the count + 1, 30 / 17 a
    // note not loadable or a page or layer not read or appended, 5 folders not made, 1 not
    // opened, 14 end not found, 18 a write failed, 3 an item not added, 38 seek failed,
    // 51 / 47 / 56 a keyword / title / link not loaded, 33 the final close failed.
    std::int32_t operateNotePagesCrossFileImpl(std::string srcPath, std::vector<int> pages, std::string dstPath,
                                               int destPage, bool renewIds);

    // Appends a TITLE_ record of page to the note at path (not this part's path), made from a
    // title stroke of the context: its rectangle, taken from the screen into the page's frame
    // (T), and a bitmap of T's area showing the strokes its m_controlNums names (255 where
    // none draws). A T not wholly on the page has its strokes drawn shifted by (-x, -y), so
    // the cut starts at the picture's origin; the cut is clipped to the page. TITLELEVEL is the
    // number in the first four characters of predictName, TITLESTYLE the stroke's type value;
    // the footer key is "TITLE_" and the four-digit page, y, x, height and width of T (a
    // negative value as 0000). Appends through an AppendTransaction and raises the context's
    // dirty counter once it is on the device: a failure leaves the note and the counter as
    // they were. 0; 30 not loadable, 17 footer or page unread, 1 not opened, 11 page picture
    // not made, 5 an empty cut, 10 not encoded, 17 end not found, 18 a write failed or the
    // item not added, 40 DIRTY not updated, 33 the final flush, sync or close failed.
    std::int32_t createPageTitle(IwCommon& common, const std::string& path, std::int32_t page,
                                 const TrailContainer& stroke);
    // The same for an outgoing link, its LINKO_ record filled from the fourteen parts of the
    // link stroke's kind text (each "none" or Base64; LINKRECTORI the trimmed part 5). The
    // strokes are drawn shifted when the stroke's own rectangle leaves the screen of the
    // context's rotation. 5 also for fewer than fourteen parts, 18 for a part that cannot be
    // stored in a record (one holding '>'), both before the file changes; 14 footer or page
    // unread, 40 the item not added.
    std::int32_t createPageLink(IwCommon& common, const std::string& path, std::int32_t page,
                                const TrailContainer& stroke);
};

}  // namespace notecore
