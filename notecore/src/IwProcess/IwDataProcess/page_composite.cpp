// A page flattened into one picture: the layer stack, laid over the page background when the
// layer list asks for it.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/layer_render_steps.h"
#include "IwProcess/IwDataProcess/page_layers.h"
#include "IwProcess/IwDataProcess/page_render_plan.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

namespace notecore {
namespace {

// The layers that collect gives, laid over the page background of the rotation type and
// model. The background is read first, so its picture and the layers' buffers are all a render
// holds, and the layers are laid straight over it: the bytes of stacking them into a picture
// and laying that over the background. Without a background ("getStyle failed") the output is
// the stack alone. 0, or 17 when the layers cannot be had or combined.
template <typename Collect>
std::int32_t layersOverBackground(const std::string& path, int pageNumber, std::int32_t rotationType,
                                  const std::string& model, PageLayers& layers, Collect collect, cv::Mat& output) {
    cv::Mat background;
    const bool backgroundRead = getStyle(path, pageNumber, background, rotationType, model) == 0;
    if (collect(layers) != 0) return 17;
    if (!backgroundRead) {
        NOTE_LOG(ERROR) << "getStyle failed";
        return stackInto(layers, output) == 0 ? 0 : 17;
    }
    NOTE_LOG(ERROR) << "layer mat type:" << CV_8UC4 << " style mat type:" << background.type();
    if (!layers.layOver(background)) return 17;
    output = background;
    return 0;
}

// getRleMat's choice of path, giving the layers rather than their stack: 0, or 17.
std::int32_t collectRleLayers(bool redraw, PageLayers& layers, const std::string& layerList, const std::string& path,
                              const IwPageFeature& page, TrailList& trails) {
    NOTE_LOG(INFO) << "getRleMat Begin.//////////";
    if (redraw) {
        if (redrawListedLayers(trails, layerList, layers) != 0) {
            NOTE_LOG(ERROR) << "fetchRleMatRedraw error";
            return 17;
        }
    } else if (decodeListedLayers(path, page, layerList, layers) != 0) {
        NOTE_LOG(ERROR) << "fetchRleMatDirectly error";
        return 17;
    }
    NOTE_LOG(INFO) << "getRleMat End.//////////";
    return 0;
}

}  // namespace

std::int32_t fetchNotePageCimage(std::string path, int pageNumber, std::string layers, const IwPageFeature& page,
                                 cv::Mat& output, std::int32_t rotationType, std::int32_t pageOrientation,
                                 ColourMode mode, std::string model, std::int32_t colourType) {
    NOTE_LOG(INFO) << "fetchNotePageCimage Begin.//////////";
    const bool hasBackground = parseLayerList(layers).hasBackground;
    PageRenderPlan plan = planPageRender(path, pageNumber, rotationType, pageOrientation, model);
    if (plan.code != 0) return plan.code;
    if (!hasBackground) {
        if (getRleMat(plan.redraw, output, plan.target.width, plan.target.height, layers, path, page, plan.trails, mode,
                      colourType) != 0) {
            NOTE_LOG(ERROR) << "getRleMat error";
            return 17;
        }
        return 0;
    }
    PageLayers collected(plan.target, mode, colourType);
    const auto collect = [&](PageLayers& into) {
        return collectRleLayers(plan.redraw, into, layers, path, page, plan.trails);
    };
    if (layersOverBackground(path, pageNumber, rotationType, model, collected, collect, output) != 0) {
        NOTE_LOG(ERROR) << "getRleMat error";
        return 17;
    }
    return 0;
}

std::int32_t fetchNotePageCimage_1_to_14(std::string path, int pageNumber, std::string layers, const IwPageFeature& page,
                                         cv::Mat& output, const PageSize& size, ColourMode mode, std::string model,
                                         std::int32_t colourType) {
    NOTE_LOG(INFO) << "fetchNotePageCimage_1_to_14 Begin.//////////";
    const bool hasBackground = parseLayerList(layers).hasBackground;
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    if (pageNumber <= 0) {
        NOTE_LOG(ERROR) << "illeage para iPage";
        return 24;
    }
    PageLayers stored(size, mode, colourType);
    const auto collect = [&](PageLayers& into) { return decodeListedLayers(path, page, layers, into); };
    const std::int32_t drawn = hasBackground
                                   ? layersOverBackground(path, pageNumber, size.orientation, model, stored, collect, output)
                                   : fetchRleMatDirectly(path, page, layers, size, output, mode, colourType);
    if (drawn != 0) {
        NOTE_LOG(ERROR) << "fetchRleDataDirectly error";
        return 17;
    }
    NOTE_LOG(INFO) << "fetchNotePageCimage_1_to_14 End.//////////";
    return 0;
}

std::int32_t getRleMat(bool redraw, cv::Mat& output, std::int32_t width, std::int32_t height, std::string layers,
                       std::string path, const IwPageFeature& page, TrailList& trails, ColourMode mode,
                       std::int32_t colourType) {
    NOTE_LOG(INFO) << "getRleMat Begin.//////////";
    PageSize size;
    size.width = width;
    size.height = height;
    if (redraw) {
        if (fetchRleMatRedraw(trails, std::move(layers), size, output, mode, colourType) != 0) {
            NOTE_LOG(ERROR) << "fetchRleMatRedraw error";
            return 17;
        }
    } else if (fetchRleMatDirectly(std::move(path), page, std::move(layers), size, output, mode, colourType) != 0) {
        NOTE_LOG(ERROR) << "fetchRleMatDirectly error";
        return 17;
    }
    NOTE_LOG(INFO) << "getRleMat End.//////////";
    return 0;
}

}  // namespace notecore
