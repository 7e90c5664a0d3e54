// Pages into RGB pixels.

#include "export_frame.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Copies the samples row by row into a malloc'd block without gaps between rows.
unsigned char* copySamples(fz_context* ctx, fz_pixmap* pixmap, std::size_t rowBytes, int height) {
    const std::size_t size = rowBytes * static_cast<std::size_t>(height);
    auto* pixels = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    if (!pixels) fz_throw(ctx, FZ_ERROR_MEMORY, "Memory allocation failed");
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
    for (int row = 0; row < height; ++row) std::memcpy(pixels + row * rowBytes, samples + row * stride, rowBytes);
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
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            const fz_matrix transform = fz_scale(zoom, zoom);
            page = fz_load_page(ctx, doc, pageNumber);
            checkRenderSize(ctx, fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), transform)), zoom);
            pixmap = fz_new_pixmap_from_page(ctx, page, transform, fz_device_rgb(ctx), 0);
            const int w = fz_pixmap_width(ctx, pixmap);
            const int h = fz_pixmap_height(ctx, pixmap);
            const int n = fz_pixmap_components(ctx, pixmap);
            *width = w;
            *height = h;
            *components = n;
            const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(n);
            debugLine("getPagePixmap dataSize  %d", static_cast<int>(rowBytes * static_cast<std::size_t>(h)));
            *pixels = copySamples(ctx, pixmap, rowBytes, h);
        });
        dropWith(call->ctx(), pixmap, fz_drop_pixmap);
        dropWith(call->ctx(), page, fz_drop_page);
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
