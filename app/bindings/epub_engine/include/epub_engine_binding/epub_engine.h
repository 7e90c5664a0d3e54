#pragma once
// The application's EPUB functions over the calling thread's EpubEngineBindings, for the EPUB
// reader and its page counter: a debug line in the application log, paths as NUL-terminated
// UTF-8 copies for the call, output cells of the binding's own, results as application types.
// Every function may throw NativeLibraryError (library or export missing). getOriginalWH and
// the renders throw EpubEngineError when the library reports a failure, where the caller
// would otherwise read an empty size or wait on an empty image. Instances and all objects from
// them belong to the thread that made them. Links and outline entries are read through the
// PDF binding's views (fitz_views.h): both libraries hand out MuPDF 1.21's records.

#include "core/iw_error.h"
#include "epub_engine/epub_engine.h"
#include "pdf_engine_binding/fitz_views.h"

#include <QImage>
#include <QString>
#include <qcoro/qcorotask.h>

namespace epub_engine {

// A failure the library reported through a status.
class EpubEngineError : public iw::IwError {
public:
    using IwError::IwError;
};

// The laid-out page size in whole points.
struct OriginalSize {
    int width = 0;
    int height = 0;
};

// A location (chapter, page) copied out of the library's answer.
using LocationView = pdf_engine::LocationView;
using LinkView = pdf_engine::LinkView;
using OutlineView = pdf_engine::OutlineView;

EpubInst* newEpubInst();
// Lets the instance's book and context go and frees it.
void freeEpubInst(EpubInst* ctx);
int loadDocument(EpubInst* ctx, const QString& path);
int getPageCount(EpubInst* ctx);
int getChapterCount(EpubInst* ctx);
int getPageByChapter(EpubInst* ctx, int chapter);
// The location the outline entry leads to.
LocationView resolveLink(EpubInst* ctx, fz_outline* outline);
// uri: a link's uri in the library's memory, passed unchanged.
LocationView getLinkDest(EpubInst* ctx, const char* uri);
fz_page* getPage(EpubInst* ctx, int pageNumber);
void releasePage(EpubInst* ctx, fz_page* page);
// The first link of the page; null when it has none, which ends a walk.
fz_link* getLinks(EpubInst* ctx, fz_page* page);
void releaseLinks(EpubInst* ctx, fz_link* links);
// Throws EpubEngineError when the library cannot measure the first page.
OriginalSize getOriginalWH(EpubInst* ctx);
// The page as an RGBA image (alpha 255), converted from the instance's own pixels, which stay
// the library's. A failed render throws EpubEngineError naming the page from the task.
QCoro::Task<QImage> getPagePixmap(EpubInst* ctx, int pageNumber);
// As getPagePixmap, the page scaled to the size in pixels.
QCoro::Task<QImage> getPagePixmapSized(EpubInst* ctx, int pageNumber, QSize size);
fz_outline* getOutLine2(EpubInst* ctx);
void releaseOutline(EpubInst* ctx, fz_outline* outline);
void clearMuPDF(EpubInst* ctx);

}  // namespace epub_engine
