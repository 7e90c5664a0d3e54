#pragma once
// PDFProvider: the document package's one door to the PDF engine. Each thread has one engine
// instance, made on first use and freed when the thread ends, in which one document at a time is open;
// the open document's chapter page counts and whether the thread made the note library's mark
// processing object are the thread's too. Nothing is shared between threads, so there is no
// locking. A provider made by withOwnContext has an engine instance and chapter cache of its own
// instead, for a document opened beside the thread's (the file browser's password check while a
// reader shows its page). Pages count from 0.
//
// Every call may throw NativeLibraryError (library missing) and, where the binding says so,
// pdf_engine::PdfEngineError.

#include "document/doc/utils/call_observer.h"
#include "pdf_engine_binding/pdf_engine.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

namespace iw::document {

struct DocumentAnnotationBean;
struct JumpLink;

class PDFProvider {
public:
    // The calling thread's provider.
    static PDFProvider& instance();
    // A provider over an engine instance of its own, freed with it; it never starts the mark
    // processing object.
    static std::unique_ptr<PDFProvider> withOwnContext();

    PDFProvider(const PDFProvider&) = delete;
    PDFProvider& operator=(const PDFProvider&) = delete;
    ~PDFProvider();

    // Opens the document in place of the open one; false when the engine cannot (the previous
    // document is closed all the same, its chapter cache stays).
    // The first document with a companion ".mark" file on this thread also starts the mark
    // processing object, without waiting; its failure goes to the guarded context.
    bool loadDocument(const QString& path);
    void clearMuPDF();

    QCoro::Task<int> getPageCount();
    int getChapterCount();
    fz_page* getPage(int pageNumber);
    void releasePage(fz_page* page);
    // Opaque RGBA pixels of the page at zoom times its size in document units.
    QCoro::Task<QImage> getPagePixmap(int pageNumber, double zoom);
    pdf_engine::OriginalSize getOriginalSize(int pageNumber);
    int getRotate(int pageNumber);

    // The first link of the page (null for none); the chain is given back with releaseLinks.
    fz_link* getLinks(fz_page* page);
    void releaseLinks(fz_link* links);
    pdf_engine::LinkDestView getLinkDest(const char* uri);
    // Given back with releaseStextPage, or kept until the document closes.
    fz_stext_page* getStextPage(fz_page* page);
    void releaseStextPage(fz_stext_page* stextPage);
    QString getStringByStextPageRect(fz_stext_page* stextPage, const fz_rect& rect);
    int findClosestInPage(fz_stext_page* stextPage, double x, double y);
    void highlightInPage(fz_stext_page* stextPage, fz_quad* quads, int* count, double ax, double ay, double bx, double by);
    fz_outline* getOutLine2();
    pdf_engine::LocationView resolveLink(fz_outline* outline);

    // The absolute page of a location, or -1 when the document has no such chapter. Chapter page
    // counts are asked of the engine once per document.
    int pageNumberFromLocation(pdf_engine::LocationView location, int chapterCount);
    pdf_engine::LocationView fzLocationFromPageNumber(int pageNumber);

    bool needsPassword();
    bool authenticatePassword(const QString& password);

    // The document's own Highlight and Underline annotations; given back with freeHighlightInfos.
    CHighlightInfos testAnnot();
    void freeHighlightInfos(CHighlightInfos infos);
    // Applies one mark-file record: types 0/1 add, 2/3 comment (non-empty contents only), 4/5
    // delete; other types do nothing.
    void loadAnnotations(const DocumentAnnotationBean& bean);
    // A link on the page over the link's rectangle: to its uri, or (uri empty or "none") to the
    // 0-based page toPage.
    bool createLink(int pageNumber, const JumpLink& link);
    // Deletes every link of the page.
    void deleteLinks(int pageNumber);
    // Grows the page's boxes by the repair sizes and stamps the picture over it: 1, or 0.
    int addBitmap(const QString& imagePath, int pageNumber, int repairWidth, int repairHeight);
    void save(const QString& path);

    // The calling thread's chapter cache: chapter i to the pages of chapters 0 to i.
    static const std::map<int, int>& chapterStartPage();
    static bool markProcessCreated();
    // Whether the calling thread's engine instance has ended with the thread: its documents are
    // closed already and nothing may be asked of the thread's provider any more.
    static bool threadEnded();
    // Test seam: the calling thread's engine and mark calls are told to the observer.
    static void observeCalls(CallObserver observer);

private:
    PDFProvider() = default;
    MuPdfInst* ctx();
    std::map<int, int>& chapters();

    MuPdfInst* own_ = nullptr;
    std::map<int, int> ownChapters_;
};

}  // namespace iw::document
