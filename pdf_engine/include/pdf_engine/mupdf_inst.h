/*
 * MuPdfInst, the instance record of the PDF engine (pdf_engine.h), on its own: the engine's
 * shared core works on it, and the EPUB engine's EpubInst has its layout. Plain C11.
 */
#ifndef PDF_ENGINE_MUPDF_INST_H
#define PDF_ENGINE_MUPDF_INST_H

#include <mupdf/fitz.h>

#include <stddef.h>

#ifdef __cplusplus
#  define MUPDF_INST_STATIC_ASSERT static_assert
#else
#  define MUPDF_INST_STATIC_ASSERT _Static_assert
#endif

/*
 * The instance. document and context are set together by loadDocument and cleared together by
 * clearMuPDF and by every teardown. textBuffer holds getPageText's JSON. pixmap is the last
 * page render of the EPUB engine, which keeps its pixels there; the PDF engine leaves it null.
 * A teardown drops it. outline is the outline of getOutLine. scale is the scale of
 * getPageText's JSON (1.0 when made, changed by setScale).
 */
typedef struct MuPdfInst {
    fz_document* document;
    fz_context* context;
    fz_buffer* textBuffer;
    fz_pixmap* pixmap;
    fz_outline* outline;
    float scale;
} MuPdfInst;

MUPDF_INST_STATIC_ASSERT(offsetof(MuPdfInst, context) == 8, "MuPdfInst.context at 8");
MUPDF_INST_STATIC_ASSERT(offsetof(MuPdfInst, textBuffer) == 16, "MuPdfInst.textBuffer at 16");
MUPDF_INST_STATIC_ASSERT(offsetof(MuPdfInst, pixmap) == 24, "MuPdfInst.pixmap at 24");
MUPDF_INST_STATIC_ASSERT(offsetof(MuPdfInst, outline) == 32, "MuPdfInst.outline at 32");
MUPDF_INST_STATIC_ASSERT(offsetof(MuPdfInst, scale) == 40, "MuPdfInst.scale at 40");
MUPDF_INST_STATIC_ASSERT(sizeof(MuPdfInst) == 48, "MuPdfInst is 48 bytes");

#undef MUPDF_INST_STATIC_ASSERT

#endif /* PDF_ENGINE_MUPDF_INST_H */
