// The layer stack of a page: the listed layers decoded or redrawn one at a time into an 8-bit
// work image, each turned into a colour picture and laid under the ones above it.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/layer_render_steps.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

namespace notecore {

std::int32_t fetchRleMatDirectly(std::string path, const IwPageFeature& page, std::string layers, const PageSize& size,
                                 cv::Mat& output, ColourMode mode, std::int32_t colourType) {
    LayerList list = parseLayerList(layers);
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    if (list.empty()) {
        NOTE_LOG(ERROR) << "no layers open";
        return 0;
    }
    list.dropBackground();
    const RLE_VERSION version = rleVersionOfFile(readFileTypeAndVersion(path.c_str()));
    NOTE_LOG(INFO) << "cimage_size width:" << size.width << " height:" << size.height;
    const auto pixelCount = static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
    cv::Mat stack;
    for (const std::string& name : list.names) {
        NOTE_LOG(ERROR) << name;
        IwLayerFeature layer;
        if (file.fileLoad().fetchLayerFeature(layer, page, name) != 0) {
            NOTE_LOG(ERROR) << "fetchLayerFeature error";
            return 27;
        }
        // Every layer starts transparent, so one without a bitmap covers nothing.
        HeapPixels work;
        if (!work.allocate(pixelCount, 255)) {
            NOTE_LOG(ERROR) << "malloc failed";
            return 11;
        }
        if (const std::int32_t decoded = decodeLayerBitmap(layer, version, work, pixelCount); decoded != 0) return decoded;
        cv::Mat picture = layerPicture(pointer2Mat(work.data(), size.width, size.height), mode, colourType);
        if (stack.empty()) {
            stack = picture;
            continue;
        }
        if (!copyMat(stack, picture)) {
            NOTE_LOG(ERROR) << "copyMat failed";
            return 44;
        }
        stack = picture;
    }
    output = stack.empty() ? opaqueWhite(size) : stack;
    return 0;
}

std::int32_t fetchRleMatRedraw(TrailList& trails, std::string layers, const PageSize& size, cv::Mat& output,
                               ColourMode mode, std::int32_t colourType) {
    LayerList list = parseLayerList(layers);
    if (list.empty()) {
        NOTE_LOG(ERROR) << "no layers open";
        return 0;
    }
    const WorkImage work = transparentWorkImage(size);
    if (!work) {
        NOTE_LOG(ERROR) << "morvoCreateImage error";
        return 58;
    }
    list.dropBackground();
    cv::Mat stack;
    for (const std::string& name : list.names) {
        redrawTrails(work.get(), trails, name, 1, 0, 0, true);
        cv::Mat picture = layerPicture(cimage2Mat(work.get()), mode, colourType);
        if (stack.empty()) stack = picture;
        else overlayImage_fore(stack, picture);
    }
    output = stack.empty() ? opaqueWhite(size) : stack;
    return 0;
}

}  // namespace notecore
