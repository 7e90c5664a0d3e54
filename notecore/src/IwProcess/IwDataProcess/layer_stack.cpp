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
    cv::Mat stack;
    HeapPixels work;
    for (const std::string& name : list.names) {
        NOTE_LOG(ERROR) << name;
        IwLayerFeature layer;
        if (file.fileLoad().fetchLayerFeature(layer, page, name) != 0) {
            NOTE_LOG(ERROR) << "fetchLayerFeature error";
            return 27;
        }
        // Every layer starts transparent, so one without a bitmap covers nothing.
        if (const std::int32_t decoded = decodeLayerPixels(layer, version, size, work); decoded != 0) return decoded;
        const cv::Mat grey = pointer2Mat(work.data(), size.width, size.height);
        if (stack.empty()) {
            stack = layerPicture(grey, mode, colourType);
        } else if (!layStackOverLayer(stack, grey, mode, colourType)) {
            NOTE_LOG(ERROR) << "copyMat failed";
            return 44;
        }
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
        const cv::Mat grey = cimage2Mat(work.get());
        if (stack.empty()) stack = layerPicture(grey, mode, colourType);
        else layStackOverLayer(stack, grey, mode, colourType);
    }
    output = stack.empty() ? opaqueWhite(size) : stack;
    return 0;
}

}  // namespace notecore
