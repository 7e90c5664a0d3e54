/*
 * Writes one layer image or one stroke list of a page back into a note. saveContextLayer checks
 * its arguments, finds the context's image by layer name and hands its raw pixels to
 * saveNotePageLayer, which reads the page and layer records through an IwFileLoad, puts the new
 * bitmap into the layer record and passes that to an IwFileChange. saveNotePath needs no earlier
 * record and gives the strokes straight to the IwFileChange. The change call comes last, after the
 * other steps have succeeded.
 */
#include "IwProcess/IwDataProcess/iw_data_save.h"

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "adapter/wfile.h"
#include "log/note_clock.h"
#include "log/note_log.h"

namespace notecore {

bool saveNotePage(IwCommon&, const std::string&, int, const std::vector<std::string>&) { return true; }

bool saveContextLayer(IwCommon& context, const std::string& path, int page, const std::string& layerName) {
    if (path.empty()) {
        NOTE_LOG(ERROR) << "para sNotePath can not be empty.";
        return false;
    }
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "para sNotePath value error, file not exist.";
        return false;
    }
    if (page <= 0) {
        NOTE_LOG(ERROR) << "para iPage value error, page not exist.";
        return false;
    }
    if (layerName == "BGLAYER") return true;
    if (layerName != "MAINLAYER" && layerName != "LAYER1" && layerName != "LAYER2" && layerName != "LAYER3") {
        NOTE_LOG(ERROR) << " sLayer format error.";
        return false;
    }
    if (!context.layerSaveFlag(layerName)) return true;
    // Just the product of the sides is used, so a landscape image, with the sides exchanged, needs
    // the same count.
    const PageGeometry::Size size = currentGeometry().portrait;
    const CIMAGE* image = context.layerImageByName(layerName);
    const std::uint64_t count = std::uint64_t(size.width) * std::uint64_t(size.height);
    // saveNotePageLayer is told to read count bytes from p, so a smaller image is refused before
    // the call; a larger one passes and its first count bytes are saved. The sides are widened to
    // 64 bits before they are multiplied.
    if (!image || !image->p || std::uint64_t(image->width) * std::uint64_t(image->height) * image->depth < count ||
        !saveNotePageLayer(path, page, layerName, image->p, count)) {
        NOTE_LOG(ERROR) << "saveNotePageLayer error. return false";
        return false;
    }
    return true;
}

bool saveNotePageLayer(const std::string& path, int page, const std::string& layerName, const unsigned char* pixels,
                       std::uint64_t count) {
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload failed.";
        return false;
    }
    IwFileChange change;
    if (!change.init_filechange(path)) {
        NOTE_LOG(ERROR) << "init_filechange failed.";
        return false;
    }
    IwPageFeature record;
    // The strokes are left out of the read because the page record serves here just to find the
    // layer.
    if (load.fetchPageFeature(record, page, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature failed.";
        return false;
    }
    IwLayerFeature layer;
    if (load.fetchLayerFeature(layer, record, layerName) != 0) {
        NOTE_LOG(ERROR) << "fetchLayerFeature failed.";
        return false;
    }
    // This alters the local layer record; the new bitmap goes to the note through changeLayer
    // below.
    if (layer.setCompressedData(pixels, count) != 0) {
        NOTE_LOG(ERROR) << "setCompressedData error.";
        return false;
    }
    if (change.changeLayer(layer, page, layerName) != 0) {
        NOTE_LOG(ERROR) << "changeLayer failed.";
        return false;
    }
    return true;
}

// The list is taken by value, so whatever the cleaning does to it stays out of a list the caller
// passed as a copy.
bool saveNotePath(const std::string& path, int page, TrailList strokes, DirtyPair dirty, bool cleanUp) {
    NOTE_LOG(INFO) << "saveNotePath begin";
    const WallTime start = noteClock().now();
    IwFileChange change;
    if (!change.init_filechange(path)) {
        NOTE_LOG(ERROR) << "init_filechange ERROR.";
        return false;
    }
    if (page <= 0) {
        NOTE_LOG(ERROR) << "para iPage value error, page not exist.";
        return false;
    }
    if (change.saveNotePath(page, strokes, dirty, cleanUp) != 0) {
        NOTE_LOG(ERROR) << "saveNotePath ERROR.";
        return false;
    }
    NOTE_LOG(INFO) << log::costTime("saveNotePath end.", start);
    return true;
}

}  // namespace notecore
