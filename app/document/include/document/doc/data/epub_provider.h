#pragma once
// EPUBProvider: the document package's one door to the EPUB engine. Each thread has one engine
// instance, made on first use and freed when the thread ends, in which one book at a time is
// open, and its own cache of chapter start pages; nothing is shared between threads. The object
// itself has no state. Pages count from 0 across the chapters of the laid-out book.
//
// Every call may throw NativeLibraryError (library missing); getOriginalSize and
// the renders also epub_engine::EpubEngineError.

#include "document/doc/utils/call_observer.h"
#include "pdf_engine_binding/fitz_views.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <qcoro/qcorotask.h>

#include <map>

// The engine's instance record; its header is kept out of this one, since its functions share
// their names with the PDF engine's.
struct EpubInst;

namespace iw::document {

class EPUBProvider {
public:
    // The calling thread's provider.
    static EPUBProvider& instance();

    // Opens the book in place of the open one; false when the engine cannot. Success empties
    // the chapter cache and, once per thread, starts the note library's mark processing object
    // without waiting.
    bool loadDocument(const QString& path);
    void clearMuPDF();

    QCoro::Task<int> getPageCount();
    int getChapterCount();
    int getPageByChapter(int chapter);
    fz_page* getPage(int pageNumber);
    void releasePage(fz_page* page);
    QCoro::Task<QImage> getPagePixmap(int pageNumber);
    // The page rendered at the size in pixels it is shown at.
    QCoro::Task<QImage> getPagePixmapSized(int pageNumber, QSize size);
    // The first link of the page (null for none); the chain is given back with releaseLinks.
    fz_link* getLinks(fz_page* page);
    void releaseLinks(fz_link* links);
    pdf_engine::LocationView getLinkDest(const char* uri);
    fz_outline* getOutLine2();
    pdf_engine::LocationView resolveLink(fz_outline* outline);
    // The size of page 0 of the laid-out book, in whole units.
    QSize getOriginalSize();

    // The absolute page of a location, or -1 when the book has no such chapter. Each chapter's
    // page count is asked of the engine once per opened book.
    int pageNumberFromLocation(pdf_engine::LocationView location, int chapterCount);

    // The calling thread's chapter cache: chapter i to the pages of chapters 0 to i.
    static const std::map<int, int>& chapterStartPage();
    // Whether the calling thread's engine instance has ended with the thread: its book is closed
    // already and nothing may be asked of the thread's provider any more.
    static bool threadEnded();
    // Test seam: the calling thread's engine calls are told to the observer.
    static void observeCalls(CallObserver observer);

private:
    EPUBProvider() = default;
    static EpubInst* ctx();
};

}  // namespace iw::document
