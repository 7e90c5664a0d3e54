#pragma once
// The application's PDF functions over the calling thread's PdfEngineBindings: texts become
// NUL-terminated UTF-8 copies for the call, output cells are the binding's, results come back
// as application types, and the library's allocations are released once copied. Every
// function may throw NativeLibraryError (library or export missing). A status the library
// reports as a failure where the caller would otherwise read a wrong answer throws
// PdfEngineError. Instances and all objects from them belong to the thread that made them.

#include "core/iw_error.h"
#include "pdf_engine_binding/pdf_views.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <qcoro/qcorotask.h>

namespace pdf_engine {

// A failure the library reported through a status.
class PdfEngineError : public iw::IwError {
public:
    using IwError::IwError;
};

struct OriginalSize {
    double width = 0;
    double height = 0;
};

// Room for the quads of one selection.
inline constexpr int kMaxHighlightQuads = 1000;

MuPdfInst* newPdfInst();
// clearMuPDF, then the record is freed.
void freePdfInst(MuPdfInst* ctx);
int loadDocument(MuPdfInst* ctx, const QString& path);
void clearMuPDF(MuPdfInst* ctx);
// Throws PdfEngineError when the library has no answer (-1).
bool needsPassword(MuPdfInst* ctx);
bool authenticatePassword(MuPdfInst* ctx, const QString& password);
int getPageCount(MuPdfInst* ctx);
int getChapterCount(MuPdfInst* ctx);
int getPageByChapter(MuPdfInst* ctx, int chapter);
LocationView fzLocationFromPageNumber(MuPdfInst* ctx, int number);
fz_page* getPage(MuPdfInst* ctx, int pageNumber);
void releasePage(MuPdfInst* ctx, fz_page* page);
// Throws PdfEngineError naming the page when the library cannot measure it.
OriginalSize getOriginalWH(MuPdfInst* ctx, int pageNumber);
int getRotate(MuPdfInst* ctx, int pageNumber);
// Sets a metadata value ("info:Producer", ...) of the open document for its next save; false
// when the library could not.
bool setMetadata(MuPdfInst* ctx, const QString& key, const QString& value);
// The page at zoom as an RGBA image (alpha 255). A failed render throws PdfEngineError naming
// the page from the task.
QCoro::Task<QImage> getPagePixmap(MuPdfInst* ctx, int pageNumber, double zoom);
// The same, completed before it returns (for workers that wait on nothing).
QImage renderPagePixmap(MuPdfInst* ctx, int pageNumber, double zoom);
void freePagePixmap(unsigned char* pixels);
fz_stext_page* getStextPage(MuPdfInst* ctx, fz_page* page);
void releaseStextPage(MuPdfInst* ctx, fz_stext_page* stextPage);
// Throws PdfEngineError when the library gives no text.
QString getStringByStextPageRect(MuPdfInst* ctx, fz_stext_page* stextPage, const RectView& rect);
int findClosestInPage(fz_stext_page* stextPage, double x, double y);
// quads has room for kMaxHighlightQuads; count receives how many were written.
void highlightInPage(MuPdfInst* ctx, fz_stext_page* stextPage, fz_quad* quads, int* count, double ax, double ay,
                     double bx, double by);
fz_link* getLinks(MuPdfInst* ctx, fz_page* page);
void releaseLinks(MuPdfInst* ctx, fz_link* links);
// uri: a link's uri in the library's memory, passed unchanged.
LinkDestView getLinkDest(MuPdfInst* ctx, const char* uri);
LocationView resolveLink(MuPdfInst* ctx, fz_outline* outline);
fz_outline* getOutLine2(MuPdfInst* ctx);
void releaseOutline(MuPdfInst* ctx, fz_outline* outline);
// A link on the page to uri, or (uri empty or "none") to a fit view of toPage.
bool generatePdfLink(MuPdfInst* ctx, int pageNumber, const QRectF& rect, int toPage, const QString& uri);
void deleteLink(MuPdfInst* ctx, fz_page* page, fz_link* link);

// Annotations, page editing, merging and saving.
CHighlightInfos testAnnot(MuPdfInst* ctx);
void freeHighlightInfos(CHighlightInfos infos);
void setHighlightOrUnderline(MuPdfInst* ctx, int pageNumber, const QString& text, fz_quad* quads, int count, int type,
                             int colorType);
void deleteAnnotationByType(MuPdfInst* ctx, int pageNumber, fz_rect* rects, int count, int type);
bool setAnnotationContents(MuPdfInst* ctx, int pageNumber, fz_rect* rects, int count, const QString& text, int type);
int addBitmap(MuPdfInst* ctx, const QString& path, int pageNumber, int repairWidth, int repairHeight);
int newDocument(MuPdfInst* ctx);
int mergPdf(MuPdfInst* ctx, const QString& path);
// Throws PdfEngineError naming the path when the library could not save.
void save(MuPdfInst* ctx, const QString& path);
bool pdfCloneWithPages(const QString& dstPath, const QString& srcPath, const QString& pages, const QString& password);

}  // namespace pdf_engine
