// Highlight and underline annotations: created with their colours and fixed dates, listed with
// the text under them, given contents and deleted; and the low-level walk of a page's annotations.

#include "export_frame.h"
#include "pdf_page_access.h"

#include <cstdlib>
#include <cstring>

using namespace pdf_engine;

namespace {

constexpr OnEngineError kTearDown{"error: %s\n", Teardown::Yes};
constexpr OnEngineError kKeepOpen{"error: %s\n", Teardown::No};

// Every annotation made here carries these dates, whatever the clock says.
constexpr int64_t kCreationDate = 1699609230;
constexpr int64_t kModificationDate = 1699609999;

constexpr int kHighlightType = PDF_ANNOT_HIGHLIGHT;
constexpr int kUnderlineType = PDF_ANNOT_UNDERLINE;
constexpr int kFirstCapacity = 10;

constexpr float kGreen[3] = {0, 1, 0};
constexpr float kBlue[3] = {0, 0, 1};
constexpr float kRed[3] = {1, 0, 0};

bool marksText(fz_context* ctx, pdf_annot* annot) {
    const int type = pdf_annot_type(ctx, annot);
    return type == kHighlightType || type == kUnderlineType;
}

// Makes the annotation of the reader's highlight type 0 or underline type 1 (null for others);
// the caller drops it.
pdf_annot* createMarkup(fz_context* ctx, pdf_page* page, int type, int colorType) {
    if (type == 0) {
        pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_HIGHLIGHT);
        if (colorType == 1) pdf_set_annot_color(ctx, annot, 3, kGreen);
        if (colorType == 3) {
            debugLine("blue");
            pdf_set_annot_color(ctx, annot, 3, kBlue);
        }
        return annot;
    }
    if (type == 1) {
        pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_UNDERLINE);
        pdf_set_annot_color(ctx, annot, 3, kRed);
        return annot;
    }
    return nullptr;
}

// Appends the item; false when the array cannot grow (the list is then given up).
bool append(CHighlightInfos& infos, const HighlightInfo& item) {
    if (infos.length == infos.capacity) {
        const int capacity = infos.capacity * 2;
        auto* grown = static_cast<HighlightInfo*>(std::realloc(infos.items, sizeof(HighlightInfo) * capacity));
        if (!grown) return false;
        infos.items = grown;
        infos.capacity = capacity;
    }
    infos.items[infos.length++] = item;
    return true;
}

// This engine has no query for it: an annotation's rectangle is its own unless quad points, an
// ink list, vertices or a line give its shape (the rectangle then follows those).
bool ownsItsRect(fz_context* ctx, pdf_annot* annot) {
    return !pdf_annot_has_quad_points(ctx, annot) && !pdf_annot_has_ink_list(ctx, annot) &&
           !pdf_annot_has_vertices(ctx, annot) && !pdf_annot_has_line(ctx, annot);
}

enum class PageScan { Done, OutOfMemory };

// Lists the page's highlights and underlines into infos, one structured-text page for all.
PageScan listPageMarkups(fz_context* ctx, fz_document* doc, int pageIndex, CHighlightInfos& infos,
                         fz_page*& page, fz_stext_page*& text) {
    page = fz_load_page(ctx, doc, pageIndex);
    pdf_page* pdfPage = requirePdfPage(ctx, page);
    for (pdf_annot* annot = pdf_first_annot(ctx, pdfPage); annot; annot = pdf_next_annot(ctx, annot)) {
        if (!marksText(ctx, annot)) continue;
        const int quads = pdf_annot_quad_point_count(ctx, annot);
        if (quads <= 0) continue;
        const fz_rect first = fz_rect_from_quad(pdf_annot_quad_point(ctx, annot, 0));
        const fz_rect last = fz_rect_from_quad(pdf_annot_quad_point(ctx, annot, quads - 1));
        if (!text) text = fz_new_stext_page_from_page(ctx, page, nullptr);
        char* engineText = fz_copy_rectangle(ctx, text, first, 0);
        char* copy = strdup(engineText ? engineText : "");
        fz_free(ctx, engineText);
        if (!copy || !append(infos, {pageIndex, copy, first.x0, first.y0, last.x1, last.y1, 1})) {
            std::free(copy);
            return PageScan::OutOfMemory;
        }
    }
    return PageScan::Done;
}

void freeItems(CHighlightInfos& infos, int from) {
    for (int i = from; i < infos.length; ++i) std::free(infos.items[i].text);
    infos.length = from;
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

extern "C" {

void setHighlightOrUnderline(MuPdfInst* inst, int pageNumber, const char* text, fz_quad* quads, int count, int type,
                             int colorType) {
    shielded("setHighlightOrUnderline", [&] {
        debugLine("setHighlightOrUnderline annotation_type:%d  color_type:%d", type, colorType);
        if (count > 0 && !present("setHighlightOrUnderline", quads, "quads")) return;
        auto call = openDocument("setHighlightOrUnderline", inst);
        if (!call) return;
        fz_page* page = nullptr;
        pdf_annot* annot = nullptr;  // the engine hands out a new annotation with a reference of its own
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            annot = createMarkup(ctx, requirePdfPage(ctx, page), type, colorType);
            if (!annot) return;
            pdf_set_annot_creation_date(ctx, annot, kCreationDate);
            pdf_set_annot_modification_date(ctx, annot, kModificationDate);
            pdf_set_annot_contents(ctx, annot, text ? text : "");
            pdf_clear_annot_quad_points(ctx, annot);
            for (int i = 0; i < count; ++i) pdf_add_annot_quad_point(ctx, annot, quads[i]);
            pdf_update_annot(ctx, annot);
        });
        dropWith(call->ctx(), annot, pdf_drop_annot);
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) call->fail(kKeepOpen);
    });
}

CHighlightInfos testAnnot(MuPdfInst* inst) {
    return shielded("testAnnot", CHighlightInfos{0, 0, nullptr}, [&] {
        debugLine("testAnnot \n");
        CHighlightInfos infos{0, kFirstCapacity, nullptr};
        infos.items = static_cast<HighlightInfo*>(std::malloc(sizeof(HighlightInfo) * kFirstCapacity));
        if (!infos.items) return infos;
        auto call = openDocument("testAnnot", inst);
        if (!call) return infos;
        int pages = 0;
        if (!call->attempt([&](fz_context* ctx, fz_document* doc) { pages = fz_count_pages(ctx, doc); })) {
            call->fail(kKeepOpen);
            return infos;
        }
        for (int j = 0; j < pages; ++j) {
            const int pageStart = infos.length;
            fz_page* page = nullptr;
            fz_stext_page* text = nullptr;
            PageScan scan = PageScan::Done;
            const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
                scan = listPageMarkups(ctx, doc, j, infos, page, text);
            });
            dropWith(call->ctx(), text, fz_drop_stext_page);
            dropWith(call->ctx(), page, fz_drop_page);
            if (scan == PageScan::OutOfMemory) {
                freeHighlightInfos(infos);
                return CHighlightInfos{0, 0, nullptr};
            }
            if (!ok) {
                // A page that cannot be read is left out; the other pages' highlights still count.
                freeItems(infos, pageStart);
                call->fail(kKeepOpen);
            }
        }
        return infos;
    });
}

void freeHighlightInfos(CHighlightInfos infos) {
    if (infos.items) freeItems(infos, 0);
    std::free(infos.items);
}

void deleteAnnotationByType(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, int type) {
    shielded("deleteAnnotationByType", [&] {
        if (count > 0 && !present("deleteAnnotationByType", rects, "rectangles")) return;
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
        if (count > 0 && !present("setAnnotationContents", rects, "rectangles")) return 0;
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
        if (!present("pdfFirstAnnot", page, "page")) return nullptr;
        return onDocument("pdfFirstAnnot", inst, static_cast<pdf_annot*>(nullptr), kTearDown,
                          [&](fz_context* ctx, fz_document*) { return pdf_first_annot(ctx, page); });
    });
}

pdf_annot* pdfNextAnnot(MuPdfInst* inst, pdf_annot* annot) {
    return shielded("pdfNextAnnot", static_cast<pdf_annot*>(nullptr), [&]() -> pdf_annot* {
        debugLine("pdfNextAnnot \n");
        if (!present("pdfNextAnnot", annot, "annotation")) return nullptr;
        return onDocument("pdfNextAnnot", inst, static_cast<pdf_annot*>(nullptr), kTearDown,
                          [&](fz_context* ctx, fz_document*) { return pdf_next_annot(ctx, annot); });
    });
}

int pdfAnnotHasRect(MuPdfInst* inst, pdf_annot* annot) {
    return shielded("pdfAnnotHasRect", -1, [&] {
        debugLine("pdfAnnotHasRect \n");
        if (!present("pdfAnnotHasRect", annot, "annotation")) return -1;
        return onDocument("pdfAnnotHasRect", inst, -1, kTearDown,
                          [&](fz_context* ctx, fz_document*) { return ownsItsRect(ctx, annot) ? 1 : 0; });
    });
}

int pdfQuadPointCount(MuPdfInst* inst, pdf_annot* annot) {
    return shielded("pdfQuadPointCount", -1, [&] {
        debugLine("pdfQuadPointCount \n");
        if (!present("pdfQuadPointCount", annot, "annotation")) return -1;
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

fz_rect getRectFromPdfAnnotQuadPoint(MuPdfInst* inst, pdf_annot* annot, int index) {
    return shielded("getRectFromPdfAnnotQuadPoint", fz_empty_rect, [&] {
        debugLine("getRectFromPdfAnnotQuadPoint idx:%d\n", index);
        if (!present("getRectFromPdfAnnotQuadPoint", annot, "annotation")) return fz_empty_rect;
        return onDocument("getRectFromPdfAnnotQuadPoint", inst, fz_empty_rect, kTearDown,
                          [&](fz_context* ctx, fz_document*) {
                              return fz_rect_from_quad(pdf_annot_quad_point(ctx, annot, index));
                          });
    });
}

}  // extern "C"
