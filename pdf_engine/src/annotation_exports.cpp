// Highlight and underline annotations: created with their colours and fixed dates, listed with
// the text under them, given contents and deleted; and the low-level walk of a page's
// annotations. All but the list and pdfAnnotHasRect are shells over the shared bodies.

#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_page_access.h"
#include "shared_exports.h"

#include <cstdlib>
#include <cstring>

using namespace pdf_engine;

namespace {

constexpr int kFirstCapacity = 10;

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
        if (!shared::marksText(ctx, annot)) continue;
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


}  // namespace

extern "C" {

void setHighlightOrUnderline(MuPdfInst* inst, int pageNumber, const char* text, fz_quad* quads, int count, int type,
                             int colorType) {
    shared::setHighlightOrUnderline(inst, pageNumber, text, quads, count, type, colorType,
                                    {shared::kMarkCreationDate, shared::kMarkModificationDate});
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
    shared::deleteAnnotationByType(inst, pageNumber, rects, count, type);
}

int setAnnotationContents(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, const char* text, int type) {
    return shared::setAnnotationContents(inst, pageNumber, rects, count, text, type);
}

pdf_annot* pdfFirstAnnot(MuPdfInst* inst, pdf_page* page) { return shared::pdfFirstAnnot(inst, page); }

pdf_annot* pdfNextAnnot(MuPdfInst* inst, pdf_annot* annot) { return shared::pdfNextAnnot(inst, annot); }

int pdfAnnotHasRect(MuPdfInst* inst, pdf_annot* annot) {
    return shielded("pdfAnnotHasRect", -1, [&] {
        debugLine("pdfAnnotHasRect \n");
        if (!present("pdfAnnotHasRect", inst, annot, "annotation")) return -1;
        return onDocument("pdfAnnotHasRect", inst, -1, kTearDown,
                          [&](fz_context* ctx, fz_document*) { return ownsItsRect(ctx, annot) ? 1 : 0; });
    });
}

int pdfQuadPointCount(MuPdfInst* inst, pdf_annot* annot) { return shared::pdfQuadPointCount(inst, annot); }

fz_rect getRectFromPdfAnnotQuadPoint(MuPdfInst* inst, pdf_annot* annot, int index) {
    return shared::getRectFromPdfAnnotQuadPoint(inst, annot, index, fz_empty_rect);
}

}  // extern "C"
