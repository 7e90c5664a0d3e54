// Pages into RGB pixels.

#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace pdf_engine;

namespace {

constexpr int kComponents = 3;  // device RGB, no alpha

// The size of the block a page becomes at a zoom, in 64 bits; the engine raises "page too
// large" for a zoom that is not finite and positive and for blocks past 2^31 - 1 bytes, whose
// size an int cannot carry.
void checkRenderSize(fz_context* ctx, fz_irect box, float zoom) {
    if (!std::isfinite(zoom) || zoom <= 0) fz_throw(ctx, FZ_ERROR_GENERIC, "page too large");
    const std::int64_t width = static_cast<std::int64_t>(box.x1) - box.x0;
    const std::int64_t height = static_cast<std::int64_t>(box.y1) - box.y0;
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (width > limit || height > limit || width * height > limit / kComponents)
        fz_throw(ctx, FZ_ERROR_GENERIC, "page too large");
}

// A malloc'd block for the page's RGB rows; raises when there is no memory.
unsigned char* pixelBlock(fz_context* ctx, fz_irect box) {
    const std::size_t size = static_cast<std::size_t>(box.x1 - box.x0) * static_cast<std::size_t>(box.y1 - box.y0) *
                             kComponents;
    auto* pixels = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    if (!pixels) fz_throw(ctx, FZ_ERROR_MEMORY, "Memory allocation failed");
    return pixels;
}

}  // namespace

extern "C" {

int getPagePixmap(MuPdfInst* inst, int pageNumber, unsigned char** pixels, int* width, int* height, int* components,
                  float zoom) {
    return shielded("getPagePixmap", 1, [&] {
        debugLine("getPagePixmap start Pixel Density zoom= %f\n", zoom);
        debugLine("getPagePixmap zoom %f\n", zoom);
        auto call = openDocument("getPagePixmap", inst);
        if (!call) return 1;
        fz_page* page = nullptr;
        fz_pixmap* pixmap = nullptr;
        fz_device* device = nullptr;
        unsigned char* block = nullptr;  // the caller's once rendered
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            // As fz_new_pixmap_from_page_number renders, but straight into the caller's block:
            // a white page, the draw device, the page run, no copy afterwards.
            const fz_matrix transform = fz_scale(zoom, zoom);
            page = fz_load_page(ctx, doc, pageNumber);
            const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), transform));
            checkRenderSize(ctx, box, zoom);
            block = pixelBlock(ctx, box);
            pixmap = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_rgb(ctx), box, nullptr, 0, block);
            fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);
            device = fz_new_draw_device(ctx, transform, pixmap);
            fz_run_page(ctx, page, device, fz_identity, nullptr);
            fz_close_device(ctx, device);
            *width = fz_pixmap_width(ctx, pixmap);
            *height = fz_pixmap_height(ctx, pixmap);
            *components = fz_pixmap_components(ctx, pixmap);
            debugLine("getPagePixmap dataSize  %d", *width * *height * *components);
            *pixels = block;
            block = nullptr;
        });
        dropWith(call->ctx(), device, fz_drop_device);
        dropWith(call->ctx(), pixmap, fz_drop_pixmap);  // leaves the block it did not allocate
        dropWith(call->ctx(), page, fz_drop_page);
        std::free(block);
        if (!ok) {
            errorLine("cannot render page %d. err: %s\n", pageNumber, call->message());
            tearDown(inst);
            return 1;
        }
        debugLine("getPagePixmap success");
        return 0;
    });
}

void freePagePixmap(unsigned char* pixels) {
    debugLine("freePagePixmap start");
    std::free(pixels);
    debugLine("freePagePixmap end");
}

}  // extern "C"
