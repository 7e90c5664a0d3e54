// The layers of a page as separate pictures, for a viewer that stacks them itself.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/page_layers.h"
#include "IwProcess/IwDataProcess/page_render_plan.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// Compared with the whole list text: "nolayer" alone stops a fetch, while "nolayer,LAYER1" does
// not match and goes on to be read as a list.
constexpr std::string_view kNoLayers = "nolayer";

LayerImageResult noLayersOpen() {
    NOTE_LOG(ERROR) << "no layers open";
    return {};
}

// The pictures of the layers made (all of them when code is 0); code 0 only when the list
// named layers and every one was made.
LayerImageResult picturesOf(const PageLayers& layers, std::int32_t code) {
    // The pictures are taken whatever the code, so layers finished before a failure still reach
    // the caller, with the result's code left at its initial value.
    LayerImageResult result;
    result.pictures = layers.pictures();
    if (code == 0 && layers.listed()) result.code = 0;
    return result;
}

}  // namespace

// Plans the render, collects the layer pictures, then adds the background. A failed plan returns
// its code with no pictures. Once the plan holds, the code is 0 even when a layer or the
// background could not be made, so the list of pictures tells what there is.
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
    // The background goes to the end of the pictures wherever "BGLAYER" stood in the list:
    // "BGLAYER,MAINLAYER" gives MAINLAYER first if it could be made.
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

// Redrawing uses the strokes and ignores path and page; decoding uses the stored bitmaps and
// ignores the strokes.
LayerImageResult fetchLayerImages(bool redraw, std::string path, const IwPageFeature& page, TrailList& trails,
                                  std::string layers, const PageSize& size, ColourMode mode) {
    return redraw ? fetchLayerImagesRedraw(trails, std::move(layers), size, mode)
                  : fetchLayerImagesDirectly(std::move(path), page, std::move(layers), size, mode);
}

LayerImageResult fetchLayerImagesDirectly(std::string path, const IwPageFeature& page, std::string layers,
                                          const PageSize& size, ColourMode mode) {
    if (layers == kNoLayers) return noLayersOpen();
    PageLayers decoded(size, mode, kBlackInk);
    const std::int32_t code = decodeListedLayers(path, page, layers, decoded);
    return picturesOf(decoded, code);
}

LayerImageResult fetchLayerImagesRedraw(TrailList& trails, std::string layers, const PageSize& size, ColourMode mode) {
    // Tested before PageLayers is set up, so a page with no open layer costs no drawing.
    if (layers == kNoLayers) return noLayersOpen();
    PageLayers drawn(size, mode, kBlackInk);
    const std::int32_t code = redrawListedLayers(trails, layers, drawn);
    return picturesOf(drawn, code);
}

}  // namespace notecore
