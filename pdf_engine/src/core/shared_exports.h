#pragma once
// The bodies of the exports that the PDF and the EPUB engine share: each library's export of
// the name is a shell over its body here (the EPUB engine's EpubInst has MuPdfInst's layout).
// A body runs its export in the frame (instance check, engine try, error line, teardown, failure
// value, no exception out) and writes the debug lines both libraries write; lines only one
// library writes stay in its shell. The contracts are those of pdf_engine.h.

#include "pdf_engine/mupdf_inst.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <optional>

namespace pdf_engine::shared {

// A line writer of engine_output.h: errorLine or debugLine.
using LineWriter = void (*)(const char* format, ...);

// Makes a context in the instance, opens the document and lays it out: 0, or 1 after the
// failure line ("cannot create mupdf context\n", "cannot register document handlers: %s\n",
// "cannot open document: %s\n") through report, the instance Empty.
int loadDocument(MuPdfInst* inst, const char* path, LineWriter report);

int needsPassword(MuPdfInst* inst);
int authenticatePassword(MuPdfInst* inst, const char* password);
int getPageCount(MuPdfInst* inst);
int getChapterCount(MuPdfInst* inst);
int getPageByChapter(MuPdfInst* inst, int chapter);
fz_page* getPage(MuPdfInst* inst, int pageNumber);
void releasePage(fz_page* page);
pdf_page* fromFZPage(MuPdfInst* inst, fz_page* page);
// The bounds of the page: 0, or 1 after "cannot getOriginalWH err: %s\n" and teardown.
int measurePage(MuPdfInst* inst, int pageNumber, fz_rect& bounds);
char* getMetaData(MuPdfInst* inst, const char* key);
void setScale(MuPdfInst* inst, float scale);

fz_stext_page* getStextPage(MuPdfInst* inst, fz_page* page);
void releaseStextPage(fz_stext_page* stextPage);
char* getStringByStextPageRect(MuPdfInst* inst, fz_stext_page* stextPage, fz_rect area);

fz_link* getLinks(MuPdfInst* inst, fz_page* page);
void releaseLinks(fz_link* links);
fz_location resolveLink(MuPdfInst* inst, fz_outline* outline);
int getOutLine(MuPdfInst* inst);
fz_outline* getOutLine2(MuPdfInst* inst);
void releaseOutline(fz_outline* outline);

// The fixed dates of the marks the libraries make (in seconds), whatever the clock says.
inline constexpr int64_t kMarkCreationDate = 1699609230;
inline constexpr int64_t kMarkModificationDate = 1699609999;

// The dates a new highlight or underline gets; none leaves a date unset.
struct MarkDates {
    std::optional<int64_t> creation;
    std::optional<int64_t> modification;
};
// Adds the highlight or underline: MuPDF's answer of its appearance update (non-zero when it
// was drawn again), 0 when the type makes none or after "error: %s\n" (no teardown).
int setHighlightOrUnderline(MuPdfInst* inst, int pageNumber, const char* text, fz_quad* quads, int count, int type,
                            int colorType, MarkDates dates);
void deleteAnnotationByType(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, int type);
int setAnnotationContents(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, const char* text, int type);
pdf_annot* pdfFirstAnnot(MuPdfInst* inst, pdf_page* page);
pdf_annot* pdfNextAnnot(MuPdfInst* inst, pdf_annot* annot);
int pdfQuadPointCount(MuPdfInst* inst, pdf_annot* annot);
// The bounds of quad index; failure on an engine error (teardown).
fz_rect getRectFromPdfAnnotQuadPoint(MuPdfInst* inst, pdf_annot* annot, int index, fz_rect failure);
// True for highlights and underlines, the annotations that mark text.
bool marksText(fz_context* ctx, pdf_annot* annot);

// Saves the document (compressed) through its sibling file: 0, or 1 (no error line for a
// write that failed; "error: document is not pdf" for another format).
int save(MuPdfInst* inst, const char* path);

}  // namespace pdf_engine::shared
