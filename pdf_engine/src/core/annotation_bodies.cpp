// Highlight and underline annotations as both engines make, find, fill and delete them, and the
// low-level walk of a page's annotations.

#include "export_frame.h"
#include "pdf_page_access.h"
#include "shared_exports.h"

namespace pdf_engine::shared {
namespace {

constexpr float kGreen[3] = {0, 1, 0};
constexpr float kBlue[3] = {0, 0, 1};
constexpr float kRed[3] = {1, 0, 0};

// Makes the annotation of the reader's highlight type 0 or underline type 1 (null for others);
// the caller drops it.
pdf_annot* createMarkup(fz_context* ctx, pdf_page* page, int type, int colorType) {
    if (type == 0) {
        pdf_annot* annot = createAnnotation(ctx, page, PDF_ANNOT_HIGHLIGHT);
        if (colorType == 1) pdf_set_annot_color(ctx, annot, 3, kGreen);
        if (colorType == 3) {
            debugLine("blue");
            pdf_set_annot_color(ctx, annot, 3, kBlue);
        }
        return annot;
    }
    if (type == 1) {
        pdf_annot* annot = createAnnotation(ctx, page, PDF_ANNOT_UNDERLINE);
        pdf_set_annot_color(ctx, annot, 3, kRed);
        return annot;
    }
    return nullptr;
}

bool quadInside(fz_context* ctx, pdf_annot* annot, const fz_rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const fz_rect quad = fz_rect_from_quad(pdf_annot_quad_point(ctx, annot, i));
        debugLine("deleteAnnotationByType target x0 %f,x1 %f,y0 %f,y1 %f\n", quad.x0, quad.x1, quad.y0, quad.y1);
        if (fz_contains_rect(rects[i], quad)) return true;
    }
    return false;
}

// The first annotation of the type with count quads of which one lies inside its rectangle.
pdf_annot* findDeletable(fz_context* ctx, pdf_page* page, const fz_rect* rects, int count, int type) {
    for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
        if (pdf_annot_type(ctx, annot) != type) continue;
        if (!pdf_annot_has_quad_points(ctx, annot) || pdf_annot_quad_point_count(ctx, annot) != count) continue;
        if (quadInside(ctx, annot, rects, count)) return annot;
    }
    return nullptr;
}

// Sets the text on the first annotation of the type one of whose quads holds one of the rectangles.
int setContentsWhereContained(fz_context* ctx, pdf_page* page, const fz_rect* rects, int count, const char* text,
                              int type) {
    for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
        if (pdf_annot_type(ctx, annot) != type) continue;
        for (int i = 0; i < count; ++i) {
            if (!pdf_annot_has_quad_points(ctx, annot)) {
                debugLine("setAnnotationContents not has quad");
                continue;
            }
            const int quads = pdf_annot_quad_point_count(ctx, annot);
            debugLine("setAnnotationContents quad,counts:%d,", quads);
            for (int j = 0; j < quads; ++j) {
                const fz_rect a = fz_rect_from_quad(pdf_annot_quad_point(ctx, annot, j));
                const fz_rect& b = rects[i];
                debugLine("setAnnotationContents a x0 %f,x1 %f,y0 %f,y1 %f", a.x0, a.x1, a.y0, a.y1);
                debugLine("setAnnotationContents b x0 %f,x1 %f,y0 %f,y1 %f", b.x0, b.x1, b.y0, b.y1);
                if (!fz_contains_rect(a, b)) continue;
                debugLine("setAnnotationContents pdf_set_annot_contents %s", text);
                pdf_set_annot_contents(ctx, annot, text);
                pdf_update_annot(ctx, annot);
                return 1;
            }
        }
    }
    pdf_update_page(ctx, page);
    return 0;
}

}  // namespace

bool marksText(fz_context* ctx, pdf_annot* annot) {
    const int type = pdf_annot_type(ctx, annot);
    return type == PDF_ANNOT_HIGHLIGHT || type == PDF_ANNOT_UNDERLINE;
}

int setHighlightOrUnderline(MuPdfInst* inst, int pageNumber, const char* text, fz_quad* quads, int count, int type,
                            int colorType, MarkDates dates) {
    return shielded("setHighlightOrUnderline", 0, [&] {
        debugLine("setHighlightOrUnderline annotation_type:%d  color_type:%d", type, colorType);
        if (count > 0 && !present("setHighlightOrUnderline", inst, quads, "quads")) return 0;
        auto call = openDocument("setHighlightOrUnderline", inst);
        if (!call) return 0;
        fz_page* page = nullptr;
        pdf_annot* annot = nullptr;  // the engine hands out a new annotation with a reference of its own
        int updated = 0;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            annot = createMarkup(ctx, requirePdfPage(ctx, page), type, colorType);
            if (!annot) return;
            if (dates.creation) pdf_set_annot_creation_date(ctx, annot, *dates.creation);
            if (dates.modification) pdf_set_annot_modification_date(ctx, annot, *dates.modification);
            pdf_set_annot_contents(ctx, annot, text ? text : "");
            pdf_clear_annot_quad_points(ctx, annot);
            for (int i = 0; i < count; ++i) pdf_add_annot_quad_point(ctx, annot, quads[i]);
            updated = pdf_update_annot(ctx, annot);
        });
        dropWith(call->ctx(), annot, pdf_drop_annot);
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            call->fail(kKeepOpen);
            return 0;
        }
        return updated;
    });
}

void deleteAnnotationByType(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, int type) {
    shielded("deleteAnnotationByType", [&] {
        if (count > 0 && !present("deleteAnnotationByType", inst, rects, "rectangles")) return;
        auto call = openDocument("deleteAnnotationByType", inst);
        if (!call) return;
        fz_page* page = nullptr;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            pdf_page* pdfPage = requirePdfPage(ctx, page);
            // Deleting changes the list: each deletion starts the scan again from the first.
            while (pdf_annot* annot = findDeletable(ctx, pdfPage, rects, count, type)) pdf_delete_annot(ctx, pdfPage, annot);
        });
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) call->fail(kKeepOpen);
    });
}

int setAnnotationContents(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, const char* text, int type) {
    return shielded("setAnnotationContents", 0, [&] {
        debugLine("setAnnotationContents");
        if (count > 0 && !present("setAnnotationContents", inst, rects, "rectangles")) return 0;
        auto call = openDocument("setAnnotationContents", inst);
        if (!call) return 0;
        fz_page* page = nullptr;
        int result = 0;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            pdf_page* pdfPage = requirePdfPage(ctx, page);
            if (!pdf_first_annot(ctx, pdfPage)) {
                debugLine("setAnnotationContents null,return");
                return;
            }
            debugLine("setAnnotationContents 2  rect_size:%d", count);
            result = setContentsWhereContained(ctx, pdfPage, rects, count, text ? text : "", type);
        });
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            call->fail(kKeepOpen);
            return 0;
        }
        return result;
    });
}

pdf_annot* pdfFirstAnnot(MuPdfInst* inst, pdf_page* page) {
    return shielded("pdfFirstAnnot", static_cast<pdf_annot*>(nullptr), [&]() -> pdf_annot* {
        if (!present("pdfFirstAnnot", inst, page, "page")) return nullptr;
        return onDocument("pdfFirstAnnot", inst, static_cast<pdf_annot*>(nullptr), kTearDown,
                          [&](fz_context* ctx, fz_document*) { return pdf_first_annot(ctx, page); });
    });
}

pdf_annot* pdfNextAnnot(MuPdfInst* inst, pdf_annot* annot) {
    return shielded("pdfNextAnnot", static_cast<pdf_annot*>(nullptr), [&]() -> pdf_annot* {
        debugLine("pdfNextAnnot \n");
        if (!present("pdfNextAnnot", inst, annot, "annotation")) return nullptr;
        return onDocument("pdfNextAnnot", inst, static_cast<pdf_annot*>(nullptr), kTearDown,
                          [&](fz_context* ctx, fz_document*) { return pdf_next_annot(ctx, annot); });
    });
}

int pdfQuadPointCount(MuPdfInst* inst, pdf_annot* annot) {
    return shielded("pdfQuadPointCount", -1, [&] {
        debugLine("pdfQuadPointCount \n");
        if (!present("pdfQuadPointCount", inst, annot, "annotation")) return -1;
        auto call = openDocument("pdfQuadPointCount", inst);
        if (!call) return -1;
        int count = -1;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document*) {
            if (marksText(ctx, annot)) count = pdf_annot_quad_point_count(ctx, annot);
        });
        if (ok) return count;
        debugLine("pdfQuadPointCount xxx catch\n");
        call->fail(kTearDown);
        return -1;
    });
}

fz_rect getRectFromPdfAnnotQuadPoint(MuPdfInst* inst, pdf_annot* annot, int index, fz_rect failure) {
    return shielded("getRectFromPdfAnnotQuadPoint", failure, [&] {
        debugLine("getRectFromPdfAnnotQuadPoint idx:%d\n", index);
        if (!present("getRectFromPdfAnnotQuadPoint", inst, annot, "annotation")) return failure;
        return onDocument("getRectFromPdfAnnotQuadPoint", inst, failure, kTearDown,
                          [&](fz_context* ctx, fz_document*) {
                              return fz_rect_from_quad(pdf_annot_quad_point(ctx, annot, index));
                          });
    });
}

}  // namespace pdf_engine::shared
