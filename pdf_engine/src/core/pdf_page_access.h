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

// The page's own /Rotate: integers only, negatives brought into 0..359, anything else 0.
int ownRotation(fz_context* ctx, fz_page* page);

}  // namespace pdf_engine
