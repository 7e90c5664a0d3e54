/*
 * pdf_engine: the PDF engine library of Inkwarden Tandro, a flat C interface over MuPDF
 * (PDF and MuPDF's other document formats): documents, pages, rendering, structured text,
 * links and the outline; highlight and underline annotations; picture stamps, new documents,
 * merged pages, page deletion, saving and copies with chosen pages.
 *
 * Conventions of every export of this header:
 * - Instances: newMuPdfInst hands out a MuPdfInst record; the caller keeps it and releases it
 *   with freeMuPdfInst. An instance is Empty (no context) or Open (context and document):
 *   loadDocument opens it, clearMuPDF empties it, and an engine error in an export marked
 *   "teardown" below empties it as well. Every export that needs a document writes
 *   "<export>: no open document" to standard error on a null or Empty instance and returns
 *   its failure value.
 * - Texts in: NUL-terminated UTF-8, paths too.
 * - Results: status ints are 0 for success and 1 for failure (createLink: 1 for success);
 *   counts and password states are -1 without an answer; pointers are null on failure.
 * - Ownership: pages (getPage), structured-text pages (getStextPage), link lists (getLinks)
 *   and outlines (getOutLine2) belong to the caller until it hands them to releasePage,
 *   releaseStextPage, releaseLinks and releaseOutline; they stay valid across a teardown or
 *   clearMuPDF, which only retires the engine context until the last of them is released.
 *   Texts (getMetaData, getStringByStextPageRect, formatLinkURI) are malloc'd: release them with
 *   free(). Page pixels are released with freePagePixmap; highlight lists with
 *   freeHighlightInfos. Releasing null does nothing.
 * - Output: engine errors are printed to standard error with each export's error line, debug
 *   lines with the prefix "libmupdf debug: ", MuPDF's own warnings as "warning: <text>";
 *   passwords are never printed. Once setLogWriter names a writer, every such line goes to it
 *   instead, one line a call.
 * - Files: save and pdfCloneWithPages write "<path>.update", fsync it, read it back and rename
 *   it over the path, so the path holds either its old bytes or the complete new file.
 * - Editing exports work on PDF documents: on another format they print "error: document is
 *   not pdf" and return their failure value.
 * - Threads: the library takes no locks. An instance and everything obtained from it is used
 *   by one thread at a time; different instances may be used on different threads at once.
 *   The releases may run on any thread that holds the object.
 * - Errors: nothing is thrown or longjmp'd across this interface.
 *
 * The fz_* records are MuPDF 1.21's own declarations. The layouts are those of the x86-64
 * System V ABI and are checked at compile time.
 */
#ifndef PDF_ENGINE_PDF_ENGINE_H
#define PDF_ENGINE_PDF_ENGINE_H

#define PDF_ENGINE_API __attribute__((visibility("default")))

#include "pdf_engine/mupdf_inst.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#  define PDF_ENGINE_STATIC_ASSERT static_assert
#else
#  define PDF_ENGINE_STATIC_ASSERT _Static_assert
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records ------------------------------------------------------------------------- */

/* One highlight of a document: a 0-based page, a malloc'd text, its rectangle, flag 1. */
typedef struct HighlightInfo {
    int page;
    char* text;
    double x0;
    double y0;
    double x1;
    double y1;
    int flag;
} HighlightInfo;

PDF_ENGINE_STATIC_ASSERT(offsetof(HighlightInfo, text) == 8, "HighlightInfo.text at 8");
PDF_ENGINE_STATIC_ASSERT(offsetof(HighlightInfo, x0) == 16, "HighlightInfo.x0 at 16");
PDF_ENGINE_STATIC_ASSERT(offsetof(HighlightInfo, y1) == 40, "HighlightInfo.y1 at 40");
PDF_ENGINE_STATIC_ASSERT(offsetof(HighlightInfo, flag) == 48, "HighlightInfo.flag at 48");
PDF_ENGINE_STATIC_ASSERT(sizeof(HighlightInfo) == 56, "HighlightInfo is 56 bytes");

/* A list of highlights: length items used of capacity. */
typedef struct CHighlightInfos {
    int length;
    int capacity;
    HighlightInfo* items;
} CHighlightInfos;

PDF_ENGINE_STATIC_ASSERT(offsetof(CHighlightInfos, capacity) == 4, "CHighlightInfos.capacity at 4");
PDF_ENGINE_STATIC_ASSERT(offsetof(CHighlightInfos, items) == 8, "CHighlightInfos.items at 8");
PDF_ENGINE_STATIC_ASSERT(sizeof(CHighlightInfos) == 16, "CHighlightInfos is 16 bytes");

PDF_ENGINE_STATIC_ASSERT(sizeof(fz_location) == 8, "fz_location is two ints");
PDF_ENGINE_STATIC_ASSERT(sizeof(fz_matrix) == 24, "fz_matrix is six floats");
PDF_ENGINE_STATIC_ASSERT(sizeof(fz_rect) == 16, "fz_rect is four floats");
PDF_ENGINE_STATIC_ASSERT(sizeof(fz_quad) == 32, "fz_quad is four points");
PDF_ENGINE_STATIC_ASSERT(sizeof(fz_link_dest) == 32, "fz_link_dest is location, type and five floats");

/* ---- Instance and document ------------------------------------------------------------ */

/* A new Empty instance with scale 1.0; null when there is no memory. */
PDF_ENGINE_API MuPdfInst* newMuPdfInst(void);
/* clearMuPDF, then frees the record; null does nothing. */
PDF_ENGINE_API void freeMuPdfInst(MuPdfInst* inst);
/* Makes a context and opens the document at path: 0, or 1 with the instance Empty. The fields
 * are overwritten: clear an Open instance first. */
PDF_ENGINE_API int loadDocument(MuPdfInst* inst, const char* path);
/* Drops the stored outline, the text buffer and the document, then retires the context; the
 * instance is Empty. An Empty instance only gets the debug line. */
PDF_ENGINE_API void clearMuPDF(MuPdfInst* inst);
/* Teardown; -1 on an engine error. */
PDF_ENGINE_API int needsPassword(MuPdfInst* inst);
/* 0 refused, above 0 accepted; teardown, -1 on an engine error. */
PDF_ENGINE_API int authenticatePassword(MuPdfInst* inst, const char* password);
/* Teardown, -1 on an engine error. */
PDF_ENGINE_API int getPageCount(MuPdfInst* inst);
/* Teardown, 0 on an engine error. */
PDF_ENGINE_API int getChapterCount(MuPdfInst* inst);
/* Pages of a chapter; teardown, -1 on an engine error. */
PDF_ENGINE_API int getPageByChapter(MuPdfInst* inst, int chapter);
/* Absolute page number to chapter and page; {-1, -1} on an engine error (no teardown). */
PDF_ENGINE_API fz_location fzLocationFromPageNumber(MuPdfInst* inst, int number);
/* The 0-based page, released with releasePage; teardown, null on an engine error. */
PDF_ENGINE_API fz_page* getPage(MuPdfInst* inst, int pageNumber);
/* Releases a page of getPage (no teardown on an engine error). */
PDF_ENGINE_API void releasePage(MuPdfInst* inst, fz_page* page);
/* The PDF page of a page (borrowed), null when it is not a PDF page; teardown on an error. */
PDF_ENGINE_API pdf_page* fromFZPage(MuPdfInst* inst, fz_page* page);
/* Width and height of the page's bounds: 0, or 1 with the outputs unchanged (teardown). */
PDF_ENGINE_API int getOriginalWH(MuPdfInst* inst, float* width, float* height, int pageNumber);
/* The page's own integer /Rotate (negative values brought into 0..359), else 0; 0 on an
 * engine error (no teardown). */
PDF_ENGINE_API int getRotate(MuPdfInst* inst, int pageNumber);
PDF_ENGINE_API fz_matrix getScale(float sx, float sy);
PDF_ENGINE_API fz_matrix getPreRotate(fz_matrix matrix, float degrees);
/* Stores the scale of getPageText's JSON; an Empty instance keeps it for its next document. */
PDF_ENGINE_API void setScale(MuPdfInst* inst, float scale);
/* A malloc'd copy of the metadata value ("" when the key is absent, at most 255 bytes); null
 * for a null key and on an engine error (teardown). */
PDF_ENGINE_API char* getMetaData(MuPdfInst* inst, const char* key);
/* Sets the metadata value of key (as getMetaData names it, e.g. "info:Producer") in the open
 * document, kept by the next save: 0, or 1 for a null key or value and on an engine error
 * (no teardown), such as an info: key of a PDF without an information dictionary. */
PDF_ENGINE_API int setMetadata(MuPdfInst* inst, const char* key, const char* value);
/* The constant text "1.26.10". */
PDF_ENGINE_API const char* getVersion(void);
/* Sends every later output line to writer, without its line end, with its level: 0 debug,
 * 1 warning, 2 error; from any thread, so the writer must be thread-safe. Null: standard
 * error again. */
PDF_ENGINE_API void setLogWriter(void (*writer)(int level, const char* line));
/* Device stubs: -1 whatever they are given. */
PDF_ENGINE_API int open_device(void);
PDF_ENGINE_API int close_device(void);
PDF_ENGINE_API int read_input_report(void);
PDF_ENGINE_API int send_output_report(void);
/* The text "[{}]" in a static buffer of the library. */
PDF_ENGINE_API const char* get_devices_json(void);

/* ---- Rendering and structured text ---------------------------------------------------- */

/*
 * Renders the page at zoom into a malloc'd block of width x height x components bytes (RGB,
 * rows top to bottom without gaps), released with freePagePixmap: 0, or 1 with teardown.
 * A zoom that is not finite and positive, or a page above 2^31 - 1 bytes, fails with
 * "page too large" before anything is rendered.
 */
PDF_ENGINE_API int getPagePixmap(MuPdfInst* inst, int pageNumber, unsigned char** pixels, int* width, int* height,
                                 int* components, float zoom);
PDF_ENGINE_API void freePagePixmap(unsigned char* pixels);
/* Structured text of a page, released with releaseStextPage; teardown, null on an error. */
PDF_ENGINE_API fz_stext_page* getStextPage(MuPdfInst* inst, fz_page* page);
PDF_ENGINE_API void releaseStextPage(MuPdfInst* inst, fz_stext_page* stextPage);
/* A malloc'd copy of the text inside the area; teardown, null on an engine error. */
PDF_ENGINE_API char* getStringByStextPageRect(MuPdfInst* inst, fz_stext_page* stextPage, fz_rect area);
/* The page's structured text as JSON (not NUL-terminated) in the instance's buffer, valid until
 * the next call or clearMuPDF: 0, or 1 (no teardown). */
PDF_ENGINE_API int getPageText(MuPdfInst* inst, int pageNumber, unsigned char** data, int* length);
/* The index of the character closest to the point, counting the characters of text blocks in
 * reading order from 0; 0 for a page without text lines or a null page. */
PDF_ENGINE_API int findClosestInPage(fz_stext_page* stextPage, float x, float y);
/* Writes at most maxQuads quads of the selection from a to b and their count (0 on an engine
 * error, no teardown). */
PDF_ENGINE_API void highlightInPage(MuPdfInst* inst, fz_stext_page* stextPage, float ax, float ay, float bx, float by,
                                    fz_quad* quads, int maxQuads, int* count);
/* The Unicode bidirectional class (UCDN's numbering: 0 L, 3 R, 4 AL, ...); 0 when negative. */
PDF_ENGINE_API int getCharBidiClass(int codePoint);
/* 1 for class L, -1 for R and AL, current for EN..ON (8 to 18), else 0. */
PDF_ENGINE_API int stextDirectionFromBidiClass(int bidiClass, int current);

/* ---- Links and outline ----------------------------------------------------------------- */

/* The page's links, released with releaseLinks (the whole list); teardown, null on an error. */
PDF_ENGINE_API fz_link* getLinks(MuPdfInst* inst, fz_page* page);
PDF_ENGINE_API void releaseLinks(MuPdfInst* inst, fz_link* links);
/* The destination of a uri; the none destination on an engine error (teardown). */
PDF_ENGINE_API fz_link_dest getLinkDest(MuPdfInst* inst, const char* uri);
/* The location an outline entry leads to; {-1, -1} for an entry without a uri, and on an
 * engine error (teardown). */
PDF_ENGINE_API fz_location resolveLink(MuPdfInst* inst, fz_outline* outline);
/* A malloc'd uri text of the destination; null on an engine error (no teardown). */
PDF_ENGINE_API char* formatLinkURI(MuPdfInst* inst, fz_link_dest dest);
/* Adds a link to the page: 1 created, 0 failed (no teardown). */
PDF_ENGINE_API int createLink(MuPdfInst* inst, int pageNumber, fz_rect rect, const char* uri);
/* Removes a link from the page (no teardown on an engine error). */
PDF_ENGINE_API void deleteLink(MuPdfInst* inst, fz_page* page, fz_link* link);
/* Loads the outline into the instance's outline field: 0, or 1 with teardown. */
PDF_ENGINE_API int getOutLine(MuPdfInst* inst);
/* The outline tree (null when there is none), released with releaseOutline; teardown, null on
 * an engine error. */
PDF_ENGINE_API fz_outline* getOutLine2(MuPdfInst* inst);
PDF_ENGINE_API void releaseOutline(MuPdfInst* inst, fz_outline* outline);
/* A malloc'd block of the size of fz_outline that nothing in the library reads; free() it. */
PDF_ENGINE_API fz_outline* newMuPdfOutLine(void);

/* ---- Annotations ---------------------------------------------------------------------- */

/* Adds a highlight (type 0: colorType 1 green, 3 blue, else the engine's default colour) or an
 * underline (type 1, red) over the quads with the text as contents and fixed creation and
 * modification dates; other types add nothing. "error: %s\n" on an engine error (no teardown). */
PDF_ENGINE_API void setHighlightOrUnderline(MuPdfInst* inst, int pageNumber, const char* text, fz_quad* quads,
                                            int count, int type, int colorType);
/* Every highlight and underline of the document with the text under its first quad. A page
 * that cannot be read is left out ("error: %s\n"). {0, 10, items} when there are none,
 * {0, 0, null} without memory; released with freeHighlightInfos. */
PDF_ENGINE_API CHighlightInfos testAnnot(MuPdfInst* inst);
PDF_ENGINE_API void freeHighlightInfos(CHighlightInfos infos);
/* Deletes the annotations of the type with count quads of which one lies inside its rectangle
 * (no teardown on an engine error). */
PDF_ENGINE_API void deleteAnnotationByType(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, int type);
/* Sets the contents of the first annotation of the type one of whose quads holds one of the
 * rectangles: 1 set, 0 none matched or an engine error (no teardown). */
PDF_ENGINE_API int setAnnotationContents(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, const char* text,
                                         int type);
/* The low-level walk of a page's annotations; teardown on an engine error. */
PDF_ENGINE_API pdf_annot* pdfFirstAnnot(MuPdfInst* inst, pdf_page* page);
PDF_ENGINE_API pdf_annot* pdfNextAnnot(MuPdfInst* inst, pdf_annot* annot);
/* 1 when the annotation's rectangle is its own shape (no quad points, ink list, vertices or
 * line), else 0; -1 on an engine error. */
PDF_ENGINE_API int pdfAnnotHasRect(MuPdfInst* inst, pdf_annot* annot);
/* The quad count of a highlight or underline; -1 for other annotations and on an engine error. */
PDF_ENGINE_API int pdfQuadPointCount(MuPdfInst* inst, pdf_annot* annot);
/* The bounds of quad index; the engine's empty rectangle on an engine error. */
PDF_ENGINE_API fz_rect getRectFromPdfAnnotQuadPoint(MuPdfInst* inst, pdf_annot* annot, int index);

/* ---- Page editing, merging and saving --------------------------------------------------- */

/* Widens the page's own boxes by the repair sizes and lays the picture over the page as its one
 * stamp "Inkwarden" (drawn over an existing one), turned against the page's /Rotate: 1, or 0
 * with the page unchanged when the picture cannot be loaded or the page read (no teardown). */
PDF_ENGINE_API int addBitmap(MuPdfInst* inst, const char* imagePath, int pageNumber, int repairWidth,
                             int repairHeight);
/* Makes a context and an empty PDF in the instance (fields overwritten, as loadDocument): 0 / 1. */
PDF_ENGINE_API int newDocument(MuPdfInst* inst);
/* Appends all pages of the PDF at path (mergPdf2: from the 0-based firstPage on): 0, or 1 when
 * the source cannot be used or any page could not be appended (those that could stay). */
PDF_ENGINE_API int mergPdf(MuPdfInst* inst, const char* path);
PDF_ENGINE_API int mergPdf2(MuPdfInst* inst, const char* path, int firstPage);
/* Deletes pages start to end - 1 (clamped; a negative end is the page count). */
PDF_ENGINE_API void deletePage(MuPdfInst* inst, int start, int end);
/* Saves the document (compressed) to path, which may be the open document's own file: 0, or 1
 * without an error line. */
PDF_ENGINE_API int save(MuPdfInst* inst, const char* path);
/* Writes to dstPath a copy of the PDF at srcPath with the 1-based pages of the comma list in
 * its order: 0, or 1 (an unusable list, a destination that is the source, a wrong password,
 * an engine error). An empty password tries none. Touches no instance. */
PDF_ENGINE_API int pdfCloneWithPages(const char* dstPath, const char* srcPath, const char* pages,
                                     const char* password);

#ifdef __cplusplus
}
#endif

#endif /* PDF_ENGINE_PDF_ENGINE_H */
