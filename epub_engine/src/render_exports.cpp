// Pages into RGB pixels, fitted into the reader's 1872 x 1404 or scaled to the size a reader
// shows them at, and kept in the instance.

#include "engine_instance.h"
#include "export_frame.h"

#include <algorithm>
#include <cmath>

using namespace pdf_engine;
using epub_engine::core;

namespace {

constexpr float kLongSide = 1872;
constexpr float kShortSide = 1404;

// The factor that fits the page's long side into kLongSide and its short side into kShortSide;
// a square page counts as portrait. Raises for a page without a size.
float fitFactor(fz_context* ctx, fz_rect bounds) {
    const float w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
    const float s = w > h ? std::min(kLongSide / w, kShortSide / h) : std::min(kShortSide / w, kLongSide / h);
    if (!std::isfinite(s) || s <= 0) fz_throw(ctx, FZ_ERROR_GENERIC, "page has no size");
    return s;
}

// Renders the page under the transform that scaleOf gives for its bounds into the instance's
// kept pixmap and hands out its samples; what getPagePixmap and getPagePixmapSized share.
template <typename ScaleOf>
int renderKept(const char* name, EpubInst* inst, int pageNumber, unsigned char** samples, int* width, int* height,
               int* components, ScaleOf scaleOf) {
    auto call = openDocument(name, core(inst));
    if (!call) return 1;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
        page = fz_load_page(ctx, doc, pageNumber);
        pixmap = fz_new_pixmap_from_page_number(ctx, doc, pageNumber, scaleOf(ctx, fz_bound_page(ctx, page)),
                                                fz_device_rgb(ctx), 0);
    });
    dropWith(call->ctx(), page, fz_drop_page);
    if (!ok) {
        dropWith(call->ctx(), pixmap, fz_drop_pixmap);
        errorLine("cannot render page %d. err: %s\n", pageNumber, call->message());
        tearDown(core(inst));
        return 1;
    }
    // The render before this one is the instance's no more.
    dropWith(call->ctx(), inst->pixmap, fz_drop_pixmap);
    inst->pixmap = pixmap;
    if (samples) *samples = fz_pixmap_samples(call->ctx(), pixmap);
    if (width) *width = fz_pixmap_width(call->ctx(), pixmap);
    if (height) *height = fz_pixmap_height(call->ctx(), pixmap);
    if (components) *components = fz_pixmap_components(call->ctx(), pixmap);
    debugLine("getPagePixmap success");
    return 0;
}

}  // namespace

extern "C" {

int getPagePixmap(EpubInst* inst, int pageNumber, unsigned char** samples, int* width, int* height, int* components) {
    return shielded("getPagePixmap", 1, [&] {
        debugLine("getPagePixmap zoom %f\n", 1.0);
        return renderKept("getPagePixmap", inst, pageNumber, samples, width, height, components,
                          [](fz_context* ctx, fz_rect bounds) {
                              const float s = fitFactor(ctx, bounds);
                              return fz_scale(s, s);
                          });
    });
}

int getPagePixmapSized(EpubInst* inst, int pageNumber, int boxWidth, int boxHeight, unsigned char** samples, int* width,
                       int* height, int* components) {
    return shielded("getPagePixmapSized", 1, [&] {
        debugLine("getPagePixmapSized %d x %d\n", boxWidth, boxHeight);
        return renderKept("getPagePixmapSized", inst, pageNumber, samples, width, height, components,
                          [boxWidth, boxHeight](fz_context* ctx, fz_rect bounds) {
                              const float w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
                              if (boxWidth < 1 || boxHeight < 1 || !(w > 0) || !(h > 0))
                                  fz_throw(ctx, FZ_ERROR_GENERIC, "no size to render at");
                              return fz_scale(float(boxWidth) / w, float(boxHeight) / h);
                          });
    });
}

}  // extern "C"
