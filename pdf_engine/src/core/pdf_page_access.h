#pragma once
// The PDF side of pages: the editing exports work on PDF documents only and raise an engine
// error "document is not pdf" for any other format (an EPUB left open, say).

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdf_engine {

// The PDF page of a loaded page; raises "document is not pdf" when it is none.
pdf_page* requirePdfPage(fz_context* ctx, fz_page* page);
// The PDF document; raises "document is not pdf" when it is none.
pdf_document* requirePdfDocument(fz_context* ctx, fz_document* doc);

// A new annotation of the type made by the engine (its defaults set), for the caller to drop.
// Raises "page cannot take annotations" when the page object is no dictionary or its /Annots is
// there but no array. MuPDF 1.21.1's pdf_create_annot answers a failure of its first step (the
// bare annotation) by dropping a pointer that step never set, a crash instead of an error, so
// the damage that makes that step fail is refused before the call.
pdf_annot* createAnnotation(fz_context* ctx, pdf_page* page, enum pdf_annot_type type);

// The page's own /Rotate: integers only, negatives brought into 0..359, anything else 0.
int ownRotation(fz_context* ctx, fz_page* page);

}  // namespace pdf_engine
