/*
 * Narrows generic MuPDF handles to their PDF side and works on the page dictionary behind them.
 * The require functions and createAnnotation raise by longjmp, so they must run under an engine
 * try; ownRotation answers 0 for a page that is not PDF.
 */
#include "pdf_page_access.h"

#include <cstdint>

namespace pdf_engine {

pdf_page* requirePdfPage(fz_context* ctx, fz_page* page) {
    pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
    if (!pdfPage) fz_throw(ctx, FZ_ERROR_GENERIC, "document is not pdf");
    return pdfPage;
}

pdf_document* requirePdfDocument(fz_context* ctx, fz_document* doc) {
    pdf_document* pdf = pdf_document_from_fz_document(ctx, doc);
    if (!pdf) fz_throw(ctx, FZ_ERROR_GENERIC, "document is not pdf");
    return pdf;
}

pdf_annot* createAnnotation(fz_context* ctx, pdf_page* page, enum pdf_annot_type type) {
    // On an object that is no dictionary this lookup gives null, so it can stand before the type
    // check.
    pdf_obj* annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
    if (!pdf_is_dict(ctx, page->obj) || (annots && !pdf_is_array(ctx, annots)))
        fz_throw(ctx, FZ_ERROR_GENERIC, "page cannot take annotations");
    return pdf_create_annot(ctx, page, type);
}

int ownRotation(fz_context* ctx, fz_page* page) {
    pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
    if (!pdfPage) return 0;
    pdf_obj* rotate = pdf_dict_get(ctx, pdfPage->obj, PDF_NAME(Rotate));
    if (!pdf_is_int(ctx, rotate)) return 0;
    const long long degrees = pdf_to_int64(ctx, rotate);
    // Only negatives are reduced to a turn: 450 stays 450, while -90 and -450 both leave -90 and
    // give 270, and -360 gives 0.
    if (degrees >= 0) return static_cast<int>(degrees > INT32_MAX ? INT32_MAX : degrees);
    const long long turned = degrees % 360;
    return static_cast<int>(turned == 0 ? 0 : turned + 360);
}

}  // namespace pdf_engine
