/*
 * Rebuilds a note page in the editing context and replays the strokes of a temporary file on top
 * of it. The page record comes first, because its orientation sizes the blank layers and its layer
 * list steers both the page load and the save. File strokes are read into a list of their own and
 * then handed one by one to IwCommon::processTrail, which appends them to the context's strokes.
 * The layer images are redrawn from that shared stroke list before the save step.
 */
#include "IwProcess/IwDataProcess/stroke_replay.h"

#include "IwProcess/IwDataProcess/editing_page_load.h"
#include "IwProcess/IwDataProcess/iw_data_save.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

namespace notecore {
namespace {

// The index is the stroke's layer value, so the order matters: layer 2 must stay LAYER2.
// IwCommon::processTrail maps the same numbers to the same names.
const std::array<std::string, 4> kStrokeLayers = {"MAINLAYER", "LAYER1", "LAYER2", "LAYER3"};

// The four stroke layers blank at the rotation's page size, the screen rectangle its preset.
void blankLayersFor(IwCommon& common, std::int32_t rotationType) {
    for (const std::string& name : kStrokeLayers) {
        common.createLayerImage(name, rotationType, false);
        common.clearLayerImage(name);
    }
    common.setScreenRect(rotationType);
}

// Seeks to the end to measure and back to the start, so that the caller's first fread meets the
// first record. A failing step gives none instead of a length.
std::optional<std::int64_t> fileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    return length;
}

// The strokes of the file numbered from first on, in file order; none when a record cannot be
// read or decoded.
std::optional<TrailList> readNewStrokes(const std::string& path, std::int32_t first) {
    TrailList kept;
    std::FILE* file = wfileOpen(path.c_str(), "rb");
    if (!file) return kept;  // a file that does not open holds no records
    // Closes the file on the early returns. It refers to the pointer itself, so setting file to
    // null after the explicit fclose keeps the destructor from closing it a second time.
    struct Closer {
        std::FILE*& file;
        ~Closer() {
            if (file) systemCalls().fclose(file);
        }
    } closer{file};
    const std::optional<std::int64_t> length = fileLength(file);
    if (!length) {
        NOTE_LOG_SYSTEM_ERROR("content size write file failed-----errno:", log::ErrmsgLabel::Plain);
        return std::nullopt;
    }
    std::int64_t position = 0;
    std::int32_t recordLength = 0;
    // The loop ends when no whole length field is left to read, which is the normal end of the
    // file.
    while (std::fread(&recordLength, sizeof recordLength, 1, file) == 1) {
        position += std::int64_t(sizeof recordLength);
        // The length is checked before memory is allocated for it. In a file of 100 bytes,
        // position is 4 after the first length field, so 96 is the largest record accepted; 97,
        // zero or a negative length gives none.
        if (recordLength <= 0 || recordLength > *length - position) {
            NOTE_LOG(ERROR) << "content size write file failed-----errno:0errmsg:record length " << recordLength
                            << " with " << (*length - position) << " bytes left";
            return std::nullopt;
        }
        std::vector<unsigned char> bytes(std::size_t(recordLength) + 1, 0);
        if (std::fread(bytes.data(), 1, std::size_t(recordLength), file) != std::size_t(recordLength)) {
            NOTE_LOG_SYSTEM_ERROR("content size write file failed-----errno:", log::ErrmsgLabel::Plain);
            return std::nullopt;
        }
        position += recordLength;
        TrailContainer trail{TrailContainer::Unreserved{}};
        if (data2Trail(bytes.data(), recordLength, trail) != 0) {
            NOTE_LOG(ERROR) << "data2Trail error";
            return std::nullopt;
        }
        // With first at 8, a record numbered 7 is decoded and then dropped, while 8 and above are
        // kept.
        if (trail.m_trailNumInPage >= first) kept.push_back(std::move(trail));
    }
    // Closed by hand because a destructor could not report the failure; a failed close discards
    // the strokes already decoded.
    const int closed = systemCalls().fclose(file);
    file = nullptr;
    if (closed != 0) {
        NOTE_LOG(ERROR) << "fclose error";
        return std::nullopt;
    }
    return kept;
}

}  // namespace

bool loadNoteDataFromFileImpl(IwCommon& common, const std::string& notePath, const std::string& temporaryPath,
                              std::int32_t page) {
    IwFileLoad load;
    if (!load.init_fileload(notePath)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return false;
    }
    IwPageFeature record;
    if (load.fetchPageFeature(record, page, PageFeatureMask::only({PageMaskEntry::Orientation,
                                                                   PageMaskEntry::LayerSeq})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return false;
    }
    const std::int32_t orientation = record.m_orientation;
    const std::string layers = record.m_layerseq;
    blankLayersFor(common, orientation);
    if (loadNotePage(common, notePath, page, layers, orientation, false) != 0) {
        NOTE_LOG(ERROR) << "loadNotePage error";
        return false;
    }
    NOTE_LOG(INFO) << "load tmpfile Trail path";
    // Has to follow loadNotePage, since the threshold is taken from the strokes then in the
    // context. The whole file is decoded here, so a bad record stops the run before any stroke is
    // replayed.
    const std::optional<TrailList> strokes = readNewStrokes(temporaryPath, nextTrailNumber(common.trails));
    if (!strokes) return false;
    NOTE_LOG(INFO) << "tmpfile total trail num:" << strokes->size();

    std::array<bool, 4> touched{};
    for (const TrailContainer& stroke : *strokes) {
        NOTE_LOG(INFO) << "page:" << stroke.pageNum << " layer:" << stroke.layer;
        // The range check also keeps the two array indexes below within their four entries.
        if (stroke.pageNum != page || stroke.layer < 0 || stroke.layer > 3) continue;
        touched[std::size_t(stroke.layer)] = true;
        common.processTrail(stroke, kStrokeLayers[std::size_t(stroke.layer)], notePath, page);
    }
    NOTE_LOG(INFO) << "trails redraw success";
    // Waits until all strokes are dispatched, because a later eraser can change the status of
    // earlier strokes; each touched layer is then drawn once from the final list.
    for (std::size_t layer = 0; layer < touched.size(); ++layer) {
        if (!touched[layer]) continue;
        if (CIMAGE* image = common.layerImageByName(kStrokeLayers[layer]))
            redrawTrails(image, common.trails, kStrokeLayers[layer], 1, 0, 0, false);
    }
    if (!saveNotePage(common, notePath, page, splitString(layers, ","))) {
        NOTE_LOG(ERROR) << "saveNotePage error";
        return false;
    }
    // Uses the context's own rotation, which may differ from the orientation the page was loaded
    // at.
    blankLayersFor(common, common.rotationType);
    common.clearTrails();
    return true;
}

}  // namespace notecore
