/*
 * Passes PDF calls to the engine, with either the thread's shared instance or one that the
 * provider owns. ctx and chapters make that choice in one place, so the page, link and annotation
 * methods work the same for both. loadDocument clears the instance before opening a file and
 * empties the chapter cache after a success. Page and link handles come from the engine and go
 * back through the matching release calls, as deleteLinks shows. The observer and the mark flag
 * stay with the thread even for a provider with its own instance.
 */
#include "document/doc/data/pdf_provider.h"

#include "document/doc/bean/document_annotation_bean.h"
#include "document/doc/bean/jump_link.h"
#include "document/doc/data/chapter_pages.h"
#include "doc/data/provider_thread_state.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "note_ffi/note_ffi.h"
#include "pdf_engine_binding/pdf_engine_bindings.h"

#include <QFileInfo>

#include <vector>

namespace iw::document {
namespace {

// Annotation kinds of the engine.
constexpr int kHighlightKind = 8;
constexpr int kUnderlineKind = 9;

using ThreadState = ProviderThreadState<MuPdfInst, &pdf_engine::newPdfInst, &pdf_engine::freePdfInst, PdfEngineBindings>;

ThreadState& state() { return ThreadState::current(); }

void told(std::string_view operation) { state().told(operation); }

QCoro::Task<> createMarkProcess() {
    told("createInkWardenMark");
    note_ffi::createInkWardenMark();
    co_return;
}

// The corners go row by row, not round the outline: (1,2) to (5,4) becomes (1,2), (5,2), (1,4),
// (5,4).
std::vector<fz_quad> quadsOf(const QList<fz_rect>& rects) {
    std::vector<fz_quad> quads;
    quads.reserve(rects.size());
    for (const fz_rect& r : rects) quads.push_back(fz_quad{{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}});
    return quads;
}

}  // namespace

PDFProvider& PDFProvider::instance() {
    thread_local PDFProvider provider;
    return provider;
}

// The provider has its own instance and chapter cache, so a document opened in it does not replace
// the one open in the thread's instance.
std::unique_ptr<PDFProvider> PDFProvider::withOwnContext() {
    std::unique_ptr<PDFProvider> provider(new PDFProvider());
    state();  // the thread's bindings, which free the instance too
    provider->own_ = pdf_engine::newPdfInst();
    return provider;
}

// Only an owned instance is freed here; the shared one belongs to the thread state. Exceptions are
// swallowed because one leaving a destructor ends the program.
PDFProvider::~PDFProvider() {
    if (!own_) return;
    try {
        pdf_engine::freePdfInst(own_);
    } catch (const std::exception&) {
    }
}

MuPdfInst* PDFProvider::ctx() { return own_ ? own_ : state().instance(); }

// Must follow the same choice as ctx, or page sums of one document would be used for another.
std::map<int, int>& PDFProvider::chapters() { return own_ ? ownChapters_ : state().chapterStartPage; }

bool PDFProvider::loadDocument(const QString& path) {
    told("loadDocument");
    // The engine starts a fresh context for every open, success or not, and would leave the open
    // document's behind unreleased.
    pdf_engine::clearMuPDF(ctx());
    // Above 0 means failure. The former document has already been cleared by then, so a failed
    // open does not leave it open.
    if (pdf_engine::loadDocument(ctx(), path) > 0) return false;
    chapters().clear();
    // A provider with its own instance stops here and does not start the mark process.
    if (own_) return true;
    ThreadState& s = state();
    // Looks for the mark file beside the document, /a/b.pdf.mark for /a/b.pdf. Without one the
    // flag stays false, so a later load on this thread checks again.
    if (!s.markProcessCreated && QFileInfo::exists(path + QStringLiteral(".mark"))) {
        ALog(QStringLiteral("PDFProvider loadDocument() createInkWardenMark"));
        s.markProcessCreated = true;
        startDetached(createMarkProcess());
    }
    return true;
}

void PDFProvider::clearMuPDF() { pdf_engine::clearMuPDF(ctx()); }

QCoro::Task<int> PDFProvider::getPageCount() {
    const int count = pdf_engine::getPageCount(ctx());
    co_return count;
}

int PDFProvider::getChapterCount() { return pdf_engine::getChapterCount(ctx()); }

fz_page* PDFProvider::getPage(int pageNumber) { return pdf_engine::getPage(ctx(), pageNumber); }

void PDFProvider::releasePage(fz_page* page) { pdf_engine::releasePage(ctx(), page); }

// The observer is told and the instance picked at the call itself, on the caller's thread.
QCoro::Task<QImage> PDFProvider::getPagePixmap(int pageNumber, double zoom) {
    told("getPagePixmap");
    return pdf_engine::getPagePixmap(ctx(), pageNumber, zoom);
}

pdf_engine::OriginalSize PDFProvider::getOriginalSize(int pageNumber) { return pdf_engine::getOriginalWH(ctx(), pageNumber); }

int PDFProvider::getRotate(int pageNumber) { return pdf_engine::getRotate(ctx(), pageNumber); }

fz_link* PDFProvider::getLinks(fz_page* page) {
    told("getLinks");
    return pdf_engine::getLinks(ctx(), page);
}

void PDFProvider::releaseLinks(fz_link* links) { pdf_engine::releaseLinks(ctx(), links); }

pdf_engine::LinkDestView PDFProvider::getLinkDest(const char* uri) { return pdf_engine::getLinkDest(ctx(), uri); }

fz_stext_page* PDFProvider::getStextPage(fz_page* page) {
    told("getStextPage");
    return pdf_engine::getStextPage(ctx(), page);
}

void PDFProvider::releaseStextPage(fz_stext_page* stextPage) { pdf_engine::releaseStextPage(ctx(), stextPage); }

QString PDFProvider::getStringByStextPageRect(fz_stext_page* stextPage, const fz_rect& rect) {
    // The view wraps the caller's rectangle by address, so the rectangle has to last until the
    // engine call returns.
    return pdf_engine::getStringByStextPageRect(ctx(), stextPage, pdf_engine::RectView(&rect));
}

// Works on the text page alone; no engine instance is passed.
int PDFProvider::findClosestInPage(fz_stext_page* stextPage, double x, double y) {
    return pdf_engine::findClosestInPage(stextPage, x, y);
}

void PDFProvider::highlightInPage(fz_stext_page* stextPage, fz_quad* quads, int* count, double ax, double ay, double bx,
                                  double by) {
    pdf_engine::highlightInPage(ctx(), stextPage, quads, count, ax, ay, bx, by);
}

fz_outline* PDFProvider::getOutLine2() { return pdf_engine::getOutLine2(ctx()); }

pdf_engine::LocationView PDFProvider::resolveLink(fz_outline* outline) { return pdf_engine::resolveLink(ctx(), outline); }

int PDFProvider::pageNumberFromLocation(pdf_engine::LocationView location, int chapterCount) {
    return document::pageNumberFromLocation(location.chapter(), location.page(), chapterCount, chapters(),
                                            [this](int chapter) {
                                                // Told only when the cache has no sum for the
                                                // chapter, so an observer can count the real engine
                                                // lookups.
                                                told("getPageByChapter");
                                                return pdf_engine::getPageByChapter(ctx(), chapter);
                                            });
}

pdf_engine::LocationView PDFProvider::fzLocationFromPageNumber(int pageNumber) {
    return pdf_engine::fzLocationFromPageNumber(ctx(), pageNumber);
}

bool PDFProvider::needsPassword() { return pdf_engine::needsPassword(ctx()); }

bool PDFProvider::authenticatePassword(const QString& password) { return pdf_engine::authenticatePassword(ctx(), password); }

CHighlightInfos PDFProvider::testAnnot() { return pdf_engine::testAnnot(ctx()); }

void PDFProvider::freeHighlightInfos(CHighlightInfos infos) { pdf_engine::freeHighlightInfos(infos); }

// The annotation type picks one of three engine calls: adding, setting the comment text, or
// deleting. Only adding uses the colour, and a type outside the six listed does nothing beyond the
// log line.
void PDFProvider::loadAnnotations(const DocumentAnnotationBean& bean) {
    ALog(QStringLiteral("PDFProvider  loadAnnotations() page :%1 annotationType  %2").arg(bean.page).arg(bean.annotationType));
    // The bean is const and its list read-only, so the engine gets the data of a copy.
    std::vector<fz_rect> rects(bean.mupdfRectList.begin(), bean.mupdfRectList.end());
    const int count = static_cast<int>(rects.size());
    switch (bean.annotationType) {
    case kAddHighlight:
    case kAddUnderline: {
        // Adding takes quads and the bean's own type value, while commenting and deleting take
        // plain rectangles and the engine's annotation kind.
        std::vector<fz_quad> quads = quadsOf(bean.mupdfRectList);
        pdf_engine::setHighlightOrUnderline(ctx(), bean.page, bean.annotationContent, quads.data(), count,
                                            bean.annotationType, bean.colorType);
        break;
    }
    case kCommentHighlight:
    case kCommentUnderline:
        // An empty comment is not sent, so this path cannot be used to blank the text of an
        // annotation.
        if (bean.annotationContent.isEmpty()) break;
        pdf_engine::setAnnotationContents(ctx(), bean.page, rects.data(), count, bean.annotationContent,
                                          bean.annotationType == kCommentHighlight ? kHighlightKind : kUnderlineKind);
        break;
    case kDeleteHighlight:
    case kDeleteUnderline:
        pdf_engine::deleteAnnotationByType(ctx(), bean.page, rects.data(), count,
                                           bean.annotationType == kDeleteHighlight ? kHighlightKind : kUnderlineKind);
        break;
    default: break;
    }
}

bool PDFProvider::createLink(int pageNumber, const JumpLink& link) {
    // The corners may come in any order: x0 = 30 and x1 = 10 give a left edge of 10 and a width of
    // 20.
    const QRectF rect = QRectF(QPointF(link.x0, link.y0), QPointF(link.x1, link.y1)).normalized();
    return pdf_engine::generatePdfLink(ctx(), pageNumber, rect, link.toPage, link.uri);
}

void PDFProvider::deleteLinks(int pageNumber) {
    fz_page* page = getPage(pageNumber);
    // Without a page there is nothing to delete and no handle to release.
    if (!page) return;
    // Each deletion unlinks the chain's head, so the page is asked again after every one; a
    // head that stays (the engine could not delete it) ends the loop.
    fz_link* previous = nullptr;
    while (fz_link* first = getLinks(page)) {
        const bool stuck = first == previous;
        if (!stuck) pdf_engine::deleteLink(ctx(), page, first);
        previous = first;
        // Runs for a stuck head too, so each chain fetched is released before the loop goes on or
        // ends.
        releaseLinks(first);
        if (stuck) break;
    }
    releasePage(page);
}

int PDFProvider::addBitmap(const QString& imagePath, int pageNumber, int repairWidth, int repairHeight) {
    told("addBitmap");
    return pdf_engine::addBitmap(ctx(), imagePath, pageNumber, repairWidth, repairHeight);
}

void PDFProvider::save(const QString& path) { pdf_engine::save(ctx(), path); }

// Shows the thread's cache, not the one a provider with its own instance fills.
const std::map<int, int>& PDFProvider::chapterStartPage() { return state().chapterStartPage; }

bool PDFProvider::markProcessCreated() { return state().markProcessCreated; }

bool PDFProvider::threadEnded() { return ThreadState::ended(); }

// Set for the current thread, and it also hears the told calls of providers with their own
// instance, as those go through the same state.
void PDFProvider::observeCalls(CallObserver observer) { state().observer = std::move(observer); }

}  // namespace iw::document
