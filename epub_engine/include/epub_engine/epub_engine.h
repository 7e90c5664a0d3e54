/*
 * epub_engine: the EPUB engine library of Inkwarden Tandro, a flat C interface over MuPDF for
 * books: open and lay out a book, count its chapters and pages, load, measure and render pages,
 * follow links and the table of contents. Its exports carry the names of the PDF engine's
 * (pdf_engine.h) and behave as those unless said here; never include both headers in one
 * file, as they declare some names with other types.
 *
 * Conventions of every export of this header:
 * - Instances: newEpubInst hands out an EpubInst record; the caller keeps it and releases it
 *   with freeEpubInst. An instance is Empty (no context), Open (context and document) or
 *   Closed (a context without a document): loadDocument opens it (an earlier context is let
 *   go), clearMuPDF closes it, and an engine error in an export marked "teardown" below
 *   empties it. Every export that needs a document writes "<export>: no open document" to
 *   standard error on a null, Empty or Closed instance and returns its failure value.
 * - Books are laid out at 468 x 624 points with 13-point text; every page has that size.
 * - Texts in: NUL-terminated UTF-8, paths too.
 * - Results: status ints are 0 for success and 1 for failure; counts are -1 without an answer;
 *   pointers are null on failure; locations {-1, -1}.
 * - Ownership: pages (getPage), structured-text pages (getStextPage), link lists (getLinks) and
 *   outlines (getOutLine2) belong to the caller until it hands them to releasePage,
 *   releaseStextPage, releaseLinks and releaseOutline; they stay valid across a teardown,
 *   clearMuPDF or the next loadDocument. Texts (getMetaData, getStringByStextPageRect) are
 *   malloc'd: release them with free(). Page pixels belong to the instance (getPagePixmap).
 *   Releasing null does nothing.
 * - Output: engine errors are printed to standard error with each export's error line, debug
 *   lines with the prefix "libepub debug: ", MuPDF's own warnings as "warning: <text>"; once
 *   setLogWriter names a writer, every such line goes to it instead, as in the PDF engine.
 * - Annotations and save work on PDF documents (MuPDF opens those too): on a book they print
 *   "error: document is not pdf" and return their failure value. save writes "<path>.update",
 *   fsyncs it, reads it back and renames it over the path.
 * - Threads: the library takes no locks. An instance and everything obtained from it is used
 *   by one thread at a time; different instances may be used on different threads at once.
 * - Errors: nothing is thrown or longjmp'd across this interface.
 *
 * The fz_* records are MuPDF 1.21's own declarations (fz_location: two ints, chapter and
 * page). The layouts are those of the x86-64 System V ABI and are checked at compile time.
 */
#ifndef EPUB_ENGINE_EPUB_ENGINE_H
#define EPUB_ENGINE_EPUB_ENGINE_H

#define EPUB_ENGINE_API __attribute__((visibility("default")))

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#  define EPUB_ENGINE_STATIC_ASSERT static_assert
#else
#  define EPUB_ENGINE_STATIC_ASSERT _Static_assert
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records ------------------------------------------------------------------------- */

/*
 * The instance, with the PDF engine's MuPdfInst layout. document and context are set by
 * loadDocument; clearMuPDF clears document only; a teardown clears both. pixmap is the render
 * of the last successful getPagePixmap, whose samples the caller reads. textBuffer (512 bytes
 * from loadDocument) and scale (1.0 when made, changed by setScale) are read by no export here.
 * outline is the outline of getOutLine.
 */
typedef struct EpubInst {
    fz_document* document;
    fz_context* context;
    fz_buffer* textBuffer;
    fz_pixmap* pixmap;
    fz_outline* outline;
    float scale;
} EpubInst;

EPUB_ENGINE_STATIC_ASSERT(offsetof(EpubInst, context) == 8, "EpubInst.context at 8");
EPUB_ENGINE_STATIC_ASSERT(offsetof(EpubInst, textBuffer) == 16, "EpubInst.textBuffer at 16");
EPUB_ENGINE_STATIC_ASSERT(offsetof(EpubInst, pixmap) == 24, "EpubInst.pixmap at 24");
EPUB_ENGINE_STATIC_ASSERT(offsetof(EpubInst, outline) == 32, "EpubInst.outline at 32");
EPUB_ENGINE_STATIC_ASSERT(offsetof(EpubInst, scale) == 40, "EpubInst.scale at 40");
EPUB_ENGINE_STATIC_ASSERT(sizeof(EpubInst) == 48, "EpubInst is 48 bytes");

EPUB_ENGINE_STATIC_ASSERT(sizeof(fz_location) == 8, "fz_location is two ints");
EPUB_ENGINE_STATIC_ASSERT(sizeof(fz_rect) == 16, "fz_rect is four floats");
EPUB_ENGINE_STATIC_ASSERT(sizeof(fz_quad) == 32, "fz_quad is four points");

/* ---- Instance and book ---------------------------------------------------------------- */

/* A new Empty instance with scale 1.0; null when there is no memory. */
EPUB_ENGINE_API EpubInst* newEpubInst(void);
/* Lets go of the document and the context, then frees the record; null does nothing. */
EPUB_ENGINE_API void freeEpubInst(EpubInst* inst);
/* Makes a new context (an earlier one is let go), opens the book at path and lays it out: 0,
 * or 1 with the instance Empty. The failure lines are debug lines. */
EPUB_ENGINE_API int loadDocument(EpubInst* inst, const char* path);
/* Drops the document; the context stays (Closed). Nothing on an instance without a document. */
EPUB_ENGINE_API void clearMuPDF(EpubInst* inst);
/* Teardown; -1 on an engine error. */
EPUB_ENGINE_API int needsPassword(EpubInst* inst);
/* 0 refused, above 0 accepted; teardown, -1 on an engine error. */
EPUB_ENGINE_API int authenticatePassword(EpubInst* inst, const char* password);
/* Teardown, -1 on an engine error. */
EPUB_ENGINE_API int getPageCount(EpubInst* inst);
/* Teardown, 0 on an engine error. */
EPUB_ENGINE_API int getChapterCount(EpubInst* inst);
/* Pages of a chapter; teardown, -1 on an engine error. */
EPUB_ENGINE_API int getPageByChapter(EpubInst* inst, int chapter);
/* The 0-based page, released with releasePage; teardown, null on an engine error. */
EPUB_ENGINE_API fz_page* getPage(EpubInst* inst, int pageNumber);
EPUB_ENGINE_API void releasePage(EpubInst* inst, fz_page* page);
/* The PDF page of a page (borrowed), null for a page of a book; teardown on an error. */
EPUB_ENGINE_API pdf_page* fromFZPage(EpubInst* inst, fz_page* page);
/* Width and height of the first page, truncated to ints: 0, or 1 with the outputs unchanged
 * (teardown). */
EPUB_ENGINE_API int getOriginalWH(EpubInst* inst, int* width, int* height);
/* A malloc'd copy of the metadata value ("" when the key is absent, at most 255 bytes); null
 * for a null key and on an engine error (teardown). */
EPUB_ENGINE_API char* getMetaData(EpubInst* inst, const char* key);
/* Stores the scale; nothing here reads it. */
EPUB_ENGINE_API void setScale(EpubInst* inst, float scale);
/* As the PDF engine's: later output lines go to writer (level 0 debug, 1 warning, 2 error). */
EPUB_ENGINE_API void setLogWriter(void (*writer)(int level, const char* line));

/* ---- Rendering and structured text ---------------------------------------------------- */

/*
 * Renders the page fitted into 1872 x 1404 (the long side at most 1872, the short side at most
 * 1404, a square page counting as portrait): 0, or 1 with teardown and the outputs unchanged.
 * The samples (width x height x 3 bytes, RGB rows top to bottom without gaps) stay the
 * instance's: valid until the next getPagePixmap on it or the end of its context, never freed
 * by the caller.
 */
EPUB_ENGINE_API int getPagePixmap(EpubInst* inst, int pageNumber, unsigned char** samples, int* width, int* height,
                                  int* components);
/*
 * As getPagePixmap, but the page scaled to boxWidth x boxHeight pixels (each side on its own, so
 * a box of the page's shape keeps it): for a reader that shows the page at that size and so
 * copies the pixels without scaling them. A box below 1 x 1 fails as a render does.
 */
EPUB_ENGINE_API int getPagePixmapSized(EpubInst* inst, int pageNumber, int boxWidth, int boxHeight,
                                       unsigned char** samples, int* width, int* height, int* components);
/* Structured text of a page, released with releaseStextPage; teardown, null on an error. */
EPUB_ENGINE_API fz_stext_page* getStextPage(EpubInst* inst, fz_page* page);
EPUB_ENGINE_API void releaseStextPage(EpubInst* inst, fz_stext_page* stextPage);
/* A malloc'd copy of the text inside the area; teardown, null on an engine error. */
EPUB_ENGINE_API char* getStringByStextPageRect(EpubInst* inst, fz_stext_page* stextPage, fz_rect area);

/* ---- Links and table of contents ------------------------------------------------------- */

/* The page's links, released with releaseLinks (the whole list); teardown, null on an error. */
EPUB_ENGINE_API fz_link* getLinks(EpubInst* inst, fz_page* page);
EPUB_ENGINE_API void releaseLinks(EpubInst* inst, fz_link* links);
/* The location a link's uri leads to; {-1, -1} on an engine error (teardown). */
EPUB_ENGINE_API fz_location getLinkDest(EpubInst* inst, const char* uri);
/* The location an outline entry leads to; {-1, -1} for an entry without a uri, and on an
 * engine error (teardown). */
EPUB_ENGINE_API fz_location resolveLink(EpubInst* inst, fz_outline* outline);
/* Loads the outline into the instance's outline field: 0, or 1 with teardown. */
EPUB_ENGINE_API int getOutLine(EpubInst* inst);
/* The table of contents (null when there is none), released with releaseOutline; teardown,
 * null on an engine error. */
EPUB_ENGINE_API fz_outline* getOutLine2(EpubInst* inst);
EPUB_ENGINE_API void releaseOutline(EpubInst* inst, fz_outline* outline);
/* A malloc'd block of 64 bytes that nothing in the library reads; free() it. */
EPUB_ENGINE_API void* newEpubOutLine(void);

/* ---- Annotations and saving (PDF documents) -------------------------------------------- */

/* The low-level walk of a page's annotations; teardown on an engine error. */
EPUB_ENGINE_API pdf_annot* pdfFirstAnnot(EpubInst* inst, pdf_page* page);
EPUB_ENGINE_API pdf_annot* pdfNextAnnot(EpubInst* inst, pdf_annot* annot);
/* -1, whatever it is given. */
EPUB_ENGINE_API int pdfAnnotHasRect(EpubInst* inst, pdf_annot* annot);
/* The quad count of a highlight or underline; -1 for other annotations and on an engine error
 * (teardown). */
EPUB_ENGINE_API int pdfQuadPointCount(EpubInst* inst, pdf_annot* annot);
/* The bounds of quad index; {0, 0, 0, 0} on an engine error (teardown). */
EPUB_ENGINE_API fz_rect getRectFromPdfAnnotQuadPoint(EpubInst* inst, pdf_annot* annot, int index);
/* As the PDF engine's (no teardown on an engine error). */
EPUB_ENGINE_API void deleteAnnotationByType(EpubInst* inst, int pageNumber, fz_rect* rects, int count, int type);
EPUB_ENGINE_API int setAnnotationContents(EpubInst* inst, int pageNumber, fz_rect* rects, int count, const char* text,
                                          int type);
/* Adds a highlight (type 0: colorType 1 green, 3 blue, else the engine's default colour) or an
 * underline (type 1, red) with the text as contents and the modification date 1699609999 (no
 * creation date): MuPDF's answer of the appearance update (non-zero when it was drawn), 0 for
 * other types and on an engine error ("error: %s\n", no teardown). */
EPUB_ENGINE_API int setHighlightOrUnderline(EpubInst* inst, int pageNumber, const char* text, fz_quad* quads,
                                            int count, int type, int colorType);
/* Saves the document (compressed) to path, which may be its own file; no status is given. */
EPUB_ENGINE_API void save(EpubInst* inst, const char* path);

/* ---- Others ------------------------------------------------------------------------------ */

EPUB_ENGINE_API intptr_t sum(intptr_t a, intptr_t b);
/* a + b after waiting 5 seconds on the calling thread. */
EPUB_ENGINE_API intptr_t sum_long_running(intptr_t a, intptr_t b);

#ifdef __cplusplus
}
#endif

#endif /* EPUB_ENGINE_EPUB_ENGINE_H */
