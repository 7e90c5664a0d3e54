// One stored layer of a page decoded into the caller's 8-bit image, for the page loaders of
// the editing context.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/layer_render_steps.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "log/note_log.h"

#include <array>
#include <cstring>
#include <string_view>

namespace notecore {
namespace {

struct NoDataText {
    std::string_view layer;
    std::string_view text;
};
constexpr std::array<NoDataText, 5> kNoDataTexts = {{{"MAINLAYER", "mainlayer have no data"},
                                                     {"LAYER1", "layer1 have no data"},
                                                     {"LAYER2", "layer2 have no data"},
                                                     {"LAYER3", "layer3 have no data"},
                                                     {"BGLAYER", "bglayer have no data"}}};

// Bytes of the image's pixels: width x height x depth, or one bit per pixel for depth 0.
std::uint64_t cimageByteSize(const CIMAGE& image) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max<std::int16_t>(image.width, 0)) *
                                 static_cast<std::uint64_t>(std::max<std::int16_t>(image.height, 0));
    return image.depth == 0 ? pixels / 8 : pixels * image.depth;
}

}  // namespace

std::int32_t fetchNotePageLayer(std::string path, int pageNumber, std::string layerName, CIMAGE* image) {
    if (!image || !image->p) {
        NOTE_LOG(ERROR) << "layerCimage nullptr";
        return 24;
    }
    const RLE_VERSION version = rleVersionOfFile(readFileTypeAndVersion(path.c_str()));
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    IwPageFeature page;
    const PageFeatureMask layerEntries =
        PageFeatureMask::only({PageMaskEntry::MainLayer, PageMaskEntry::Layer1, PageMaskEntry::Layer2,
                               PageMaskEntry::Layer3, PageMaskEntry::BgLayer});
    if (file.fileLoad().fetchPageFeature(page, pageNumber, layerEntries) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return 26;
    }
    for (const NoDataText& entry : kNoDataTexts) {
        if (layerName != entry.layer || layerOffsetByName(page, layerName) != 0) continue;
        NOTE_LOG(WARNING) << entry.text;
        return 27;
    }
    IwLayerFeature layer;
    if (file.fileLoad().fetchLayerFeature(layer, page, layerName) != 0) {
        NOTE_LOG(ERROR) << "fetchLayerFeature error";
        return 27;
    }
    if (!layer.hasBitmapData()) return 0;
    // Decoded beside the image, so a failed decode leaves it as it was and the image keeps the
    // buffer it owns (or borrows).
    const std::uint64_t byteCount = cimageByteSize(*image);
    HeapPixels decoded;
    if (const std::int32_t result = decodeLayerBitmap(layer, version, decoded, byteCount); result != 0) return result;
    if (decoded.data()) std::memcpy(image->p, decoded.data(), byteCount);
    return 0;
}

}  // namespace notecore
