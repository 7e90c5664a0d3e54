/*
 * Decides whether a page can be rendered from its stored layer bitmaps or has to be redrawn from
 * strokes. planPageRender works out the stored and the target page size, and loads and scales the
 * strokes only when the widths differ. Callers must find code 0 in the plan before they use the
 * rest.
 */
#include "IwProcess/IwDataProcess/page_render_plan.h"

#include "IwProcess/IwDataProcess/page_trails_load.h"
#include "IwProcess/IwDataProcess/trail_rect_scaling.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "log/note_log.h"

namespace notecore {

PageRenderPlan planPageRender(const std::string& path, int pageNumber, std::int32_t rotationType,
                              std::int32_t pageOrientation, const std::string& model) {
    PageRenderPlan plan;
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        plan.code = 30;
        return plan;
    }
    if (pageNumber <= 0) {
        NOTE_LOG(ERROR) << "illeage para iPage";
        plan.code = 24;
        return plan;
    }
    IwFileFeature feature;
    if (file.fileLoad().fetchFileFeature(feature) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature error";
        plan.code = 13;
        return plan;
    }
    PageSize stored;
    setPageSizeByOrientation(stored, pageOrientation, feature.normaliseMachineType());
    setPageSizeByOrientation(plan.target, rotationType, model);
    if (stored.width == plan.target.width) return plan;
    if (loadNotePagePath(plan.trails, path, pageNumber) != 0) {
        NOTE_LOG(ERROR) << "loadNotePagePath error";
        plan.code = 17;
        return plan;
    }
    // The cast keeps the fraction: from 1404 to 1920 the factor is about 1.37, where integer
    // division would give 1.
    scaleTrailRects2(plan.trails, static_cast<double>(plan.target.width) / stored.width);
    setTrailsPageSize(plan.trails, plan.target.width, plan.target.height, 1, true);
    plan.redraw = true;
    return plan;
}

}  // namespace notecore
