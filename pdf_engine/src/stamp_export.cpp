// addBitmap: lays a picture (the page's handwriting) over a page as the library's one stamp
// annotation "Inkwarden", turned against the page's /Rotate so that it shows upright.

#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_page_access.h"

#include <cstring>

using namespace pdf_engine;

namespace {

constexpr const char* kStampName = "Inkwarden";

// What the stamp work made; dropped after the attempt, whatever became of it.
struct StampWork {
    fz_page* page = nullptr;
    pdf_annot* created = nullptr;
    fz_image* picture = nullptr;
    fz_pixmap* decoded = nullptr;
    fz_pixmap* turned = nullptr;
    fz_pixmap* canvas = nullptr;
    fz_image* canvasImage = nullptr;
    fz_display_list* list = nullptr;
    fz_device* device = nullptr;
};

void drop(fz_context* ctx, StampWork& work) {
    dropWith(ctx, work.device, fz_drop_device);
    dropWith(ctx, work.list, fz_drop_display_list);
    dropWith(ctx, work.canvasImage, fz_drop_image);
    dropWith(ctx, work.canvas, fz_drop_pixmap);
    dropWith(ctx, work.turned, fz_drop_pixmap);
    dropWith(ctx, work.decoded, fz_drop_pixmap);
    dropWith(ctx, work.picture, fz_drop_image);
    dropWith(ctx, work.created, pdf_drop_annot);
    dropWith(ctx, work.page, fz_drop_page);
}

void widenBoxes(fz_context* ctx, pdf_obj* pageObj, int width, int height) {
    for (pdf_obj* name : {PDF_NAME(ArtBox), PDF_NAME(BleedBox), PDF_NAME(CropBox), PDF_NAME(MediaBox), PDF_NAME(TrimBox)}) {
        pdf_obj* box = pdf_dict_get(ctx, pageObj, name);
        if (!pdf_is_array(ctx, box)) continue;
        const float x0 = pdf_array_get_real(ctx, box, 0), y0 = pdf_array_get_real(ctx, box, 1);
        const float x1 = pdf_array_get_real(ctx, box, 2), y1 = pdf_array_get_real(ctx, box, 3);
        const float widened[4] = {x0 - width, y0 - height, x1 + width, y1 + height};
        for (int i = 0; i < 4; ++i) pdf_array_put_drop(ctx, box, i, pdf_new_real(ctx, widened[i]));
    }
}

pdf_annot* lastOwnStamp(fz_context* ctx, pdf_page* page) {
    pdf_annot* found = nullptr;
    for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
        if (pdf_annot_type(ctx, annot) != PDF_ANNOT_STAMP) continue;
        const char* icon = pdf_annot_icon_name(ctx, annot);
        if (icon && std::strcmp(icon, kStampName) == 0) {
            debugLine("PDF_ANNOT_STAMP,Inkwarden equal ");
            found = annot;
        }
    }
    return found;
}

// Copies the pixels of source turned by the rotation (90, 180 or 270) into destination.
void turnPixels(fz_context* ctx, fz_pixmap* source, fz_pixmap* destination, int rotation) {
    const int w = fz_pixmap_width(ctx, source), h = fz_pixmap_height(ctx, source);
    const int n = fz_pixmap_components(ctx, source);
    const ptrdiff_t fromStride = fz_pixmap_stride(ctx, source), toStride = fz_pixmap_stride(ctx, destination);
    const unsigned char* from = fz_pixmap_samples(ctx, source);
    unsigned char* to = fz_pixmap_samples(ctx, destination);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int tx = 0, ty = 0;
            if (rotation == 90) tx = y, ty = w - 1 - x;
            else if (rotation == 180) tx = w - 1 - x, ty = h - 1 - y;
            else tx = h - 1 - y, ty = x;
            std::memcpy(to + ty * toStride + tx * n, from + y * fromStride + x * n, n);
        }
    }
}

bool turns(int rotation) { return rotation == 90 || rotation == 180 || rotation == 270; }

// A new pixmap of the source turned against the page's rotation (90, 180 or 270).
fz_pixmap* turnedAgainst(fz_context* ctx, fz_pixmap* source, int rotation) {
    const int w = source->w, h = source->h;
    const bool quarter = rotation != 180;
    fz_pixmap* turned = fz_new_pixmap(ctx, source->colorspace, quarter ? h : w, quarter ? w : h, source->seps,
                                      source->alpha);
    debugLine("addBitmap pdf_annot rotate %d", rotation);
    turnPixels(ctx, source, turned, rotation);
    return turned;
}

// The picture turned against the page's rotation (the picture itself for other rotations).
fz_image* upright(fz_context* ctx, StampWork& work, int rotation) {
    if (!turns(rotation)) return work.picture;
    work.decoded = fz_get_pixmap_from_image(ctx, work.picture, nullptr, nullptr, nullptr, nullptr);
    work.turned = turnedAgainst(ctx, work.decoded, rotation);
    fz_drop_image(ctx, work.picture);
    work.picture = nullptr;
    work.picture = fz_new_image_from_pixmap(ctx, work.turned, nullptr);
    return work.picture;
}

// Draws the picture over the stamp's present appearance, so both show. The appearance renders
// as the page shows it, turned by the page's rotation, so the picture goes over it as given
// (upright) and the result is turned against the rotation, as a first picture is.
void drawOverStamp(fz_context* ctx, StampWork& work, pdf_annot* stamp, int rotation) {
    debugLine("addBitmap pdf_annot not null");
    fz_image* picture = work.picture;
    const fz_rect r = pdf_bound_annot(ctx, stamp);
    const float W = static_cast<float>(picture->w), H = static_cast<float>(picture->h);
    work.canvas = pdf_new_pixmap_from_annot(ctx, stamp, fz_scale(W / (r.x1 - r.x0), H / (r.y1 - r.y0)),
                                            fz_device_rgb(ctx), nullptr, 1);
    work.device = fz_new_draw_device(ctx, fz_identity, work.canvas);
    // The picture covers the whole canvas, which lies where the scaled rectangle does (not
    // always at the origin) and may be a pixel larger than the picture after rounding.
    const fz_matrix onCanvas{static_cast<float>(work.canvas->w), 0, 0, static_cast<float>(work.canvas->h),
                             static_cast<float>(work.canvas->x), static_cast<float>(work.canvas->y)};
    fz_fill_image(ctx, work.device, picture, onCanvas, 1.0f, fz_default_color_params);
    fz_close_device(ctx, work.device);
    fz_pixmap* stored = work.canvas;
    if (turns(rotation)) stored = work.turned = turnedAgainst(ctx, work.canvas, rotation);
    work.canvasImage = fz_new_image_from_pixmap(ctx, stored, nullptr);
    // MuPDF fits the stamp's rectangle to the new image's shape; the stamp covers what it
    // covered, so its rectangle is put back and the image stretched over it.
    const fz_rect kept = pdf_annot_rect(ctx, stamp);
    pdf_set_annot_stamp_image(ctx, stamp, work.canvasImage);
    pdf_set_annot_rect(ctx, stamp, kept);
}

// A new stamp that covers the page with the picture.
pdf_annot* createStamp(fz_context* ctx, StampWork& work, pdf_page* page, fz_image* picture) {
    debugLine("addBitmap pdf_annot create");
    work.created = createAnnotation(ctx, page, PDF_ANNOT_STAMP);
    pdf_annot* stamp = work.created;
    pdf_set_annot_icon_name(ctx, stamp, kStampName);
    const fz_rect bounds = fz_bound_page(ctx, work.page);
    const float w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
    work.list = fz_new_display_list(ctx, bounds);
    work.device = fz_new_list_device(ctx, work.list);
    fz_matrix ctm = fz_translate(w / 2, h / 2);
    ctm = fz_pre_scale(ctm, w, h);
    ctm = fz_pre_translate(ctm, -0.5f, -0.5f);
    fz_fill_image(ctx, work.device, picture, ctm, 1.0f, fz_default_color_params);
    fz_close_device(ctx, work.device);
    pdf_set_annot_appearance_from_display_list(ctx, stamp, nullptr, nullptr, fz_identity, work.list);
    pdf_set_annot_rect(ctx, stamp, bounds);
    return stamp;
}

void stampPage(fz_context* ctx, fz_document* doc, StampWork& work, const char* imagePath, int pageNumber,
               int repairWidth, int repairHeight) {
    work.page = fz_load_page(ctx, doc, pageNumber);
    pdf_page* page = requirePdfPage(ctx, work.page);
    const int rotation = ownRotation(ctx, work.page);
    debugLine("addBitmap rotate %d", rotation);
    // The picture is loaded before anything changes, so a missing one leaves the page as it was.
    work.picture = fz_new_image_from_file(ctx, imagePath);
    widenBoxes(ctx, page->obj, repairWidth, repairHeight);
    pdf_annot* stamp = lastOwnStamp(ctx, page);
    if (stamp) {
        drawOverStamp(ctx, work, stamp, rotation);
    } else {
        stamp = createStamp(ctx, work, page, upright(ctx, work, rotation));
    }
    debugLine("addBitmap pdf_annot end 1");
    pdf_update_annot(ctx, stamp);
}

}  // namespace

extern "C" {

int addBitmap(MuPdfInst* inst, const char* imagePath, int pageNumber, int repairWidth, int repairHeight) {
    return shielded("addBitmap", 0, [&] {
        debugLine("addBitmap page_number %d,repair_width %d,repair_height %d", pageNumber, repairWidth, repairHeight);
        if (!present("addBitmap", inst, imagePath, "image path")) return 0;
        auto call = openDocument("addBitmap", inst);
        if (!call) return 0;
        StampWork work;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            stampPage(ctx, doc, work, imagePath, pageNumber, repairWidth, repairHeight);
        });
        drop(call->ctx(), work);
        if (!ok) {
            call->fail(kKeepOpen);
            return 0;
        }
        return 1;
    });
}

}  // extern "C"
