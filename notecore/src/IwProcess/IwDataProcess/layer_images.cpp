// The layers of a page as separate pictures, for a viewer that stacks them itself.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/layer_render_steps.h"
#include "IwProcess/IwDataProcess/page_render_plan.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

namespace notecore {
namespace {

constexpr std::string_view kNoLayers = "nolayer";

// The colour type of marks whose layers are shown one by one.
cv::Mat pictureOfLayer(const cv::Mat& grey, ColourMode mode) { return layerPicture(grey, mode, kBlackInk); }

}  // namespace

LayerImageResult preLoadNotePageImpl(std::string path, int pageNumber, std::string layers, const IwPageFeature& page,
                                     std::int32_t rotationType, std::int32_t pageOrientation, ColourMode mode,
                                     std::string model) {
    LayerImageResult result;
    const bool hasBackground = parseLayerList(layers).hasBackground;
    PageRenderPlan plan = planPageRender(path, pageNumber, rotationType, pageOrientation, model);
    if (plan.code != 0) {
        result.code = plan.code;
        return result;
    }
    result = fetchLayerImages(plan.redraw, path, page, plan.trails, layers, plan.target, mode);
    if (hasBackground) {
        cv::Mat background;
        if (getStyle(path, pageNumber, background, rotationType, model) == 0)
            result.pictures.push_back({std::string(kBackgroundLayer), background});
        else
            NOTE_LOG(ERROR) << "getStyle failed";
    }
    result.code = 0;
    return result;
}

LayerImageResult fetchLayerImages(bool redraw, std::string path, const IwPageFeature& page, TrailList& trails,
                                  std::string layers, const PageSize& size, ColourMode mode) {
    return redraw ? fetchLayerImagesRedraw(trails, std::move(layers), size, mode)
                  : fetchLayerImagesDirectly(std::move(path), page, std::move(layers), size, mode);
}

LayerImageResult fetchLayerImagesDirectly(std::string path, const IwPageFeature& page, std::string layers,
                                          const PageSize& size, ColourMode mode) {
    LayerImageResult result;
    LayerList list = parseLayerList(layers);
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return result;
    }
    if (list.empty() || layers == kNoLayers) {
        NOTE_LOG(ERROR) << "no layers open";
        return result;
    }
    list.dropBackground();
    const RLE_VERSION version = rleVersionOfFile(readFileTypeAndVersion(path.c_str()));
    NOTE_LOG(INFO) << "cimage_size width:" << size.width << " height:" << size.height;
    HeapPixels work;
    for (const std::string& name : list.names) {
        IwLayerFeature layer;
        if (file.fileLoad().fetchLayerFeature(layer, page, name) != 0) {
            NOTE_LOG(ERROR) << "fetchLayerFeature error";
            return result;
        }
        if (decodeLayerPixels(layer, version, size, work) != 0) return result;
        result.pictures.push_back({name, pictureOfLayer(pointer2Mat(work.data(), size.width, size.height), mode)});
    }
    result.code = 0;
    return result;
}

LayerImageResult fetchLayerImagesRedraw(TrailList& trails, std::string layers, const PageSize& size, ColourMode mode) {
    LayerImageResult result;
    LayerList list = parseLayerList(layers);
    if (list.empty() || layers == kNoLayers) {
        NOTE_LOG(ERROR) << "no layers open";
        return result;
    }
    const WorkImage work = transparentWorkImage(size);
    if (!work) {
        NOTE_LOG(ERROR) << "morvoCreateImage error";
        return result;
    }
    list.dropBackground();
    for (const std::string& name : list.names) {
        redrawTrails(work.get(), trails, name, 1, 0, 0, true);
        result.pictures.push_back({name, pictureOfLayer(cimage2Mat(work.get()), mode)});
    }
    result.code = 0;
    return result;
}

}  // namespace notecore
