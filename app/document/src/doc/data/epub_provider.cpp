/*
 * Gives each thread its own EPUB provider and passes its calls to the engine together with that
 * thread's engine instance. The provider's methods take the instance, the chapter cache, the mark
 * flag and the call observer from the shared thread state. A successful loadDocument empties the
 * chapter cache, which pageNumberFromLocation then fills again as locations are looked up. Some
 * calls are told to the observer before they reach the engine.
 */
#include "document/doc/data/epub_provider.h"

#include "document/doc/data/chapter_pages.h"
#include "doc/data/provider_thread_state.h"

#include "epub_engine_binding/epub_engine.h"
#include "epub_engine_binding/epub_engine_bindings.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "note_ffi/note_ffi.h"

namespace iw::document {
namespace {

using ThreadState = ProviderThreadState<EpubInst, &epub_engine::newEpubInst, &epub_engine::freeEpubInst, EpubEngineBindings>;

ThreadState& state() { return ThreadState::current(); }

void told(std::string_view operation) { state().told(operation); }

// Nothing is awaited in here, so the note_ffi call runs within loadDocument and not on a later
// turn of the event loop.
QCoro::Task<> createMarkProcess() {
    note_ffi::createInkWardenMark();
    co_return;
}

}  // namespace

EPUBProvider& EPUBProvider::instance() {
    thread_local EPUBProvider provider;
    return provider;
}

EpubInst* EPUBProvider::ctx() { return state().instance(); }

bool EPUBProvider::loadDocument(const QString& path) {
    told("loadDocument");
    // A result above 0 means failure, and the thread state is then left as it was.
    if (epub_engine::loadDocument(ctx(), path) > 0) return false;
    ThreadState& s = state();
    // The cached sums belong to the document open before and would give wrong page numbers for
    // this one.
    s.chapterStartPage.clear();
    if (!s.markProcessCreated) {
        // Set before the start, so later loads on this thread do not start it again.
        s.markProcessCreated = true;
        startDetached(createMarkProcess());
    }
    return true;
}

void EPUBProvider::clearMuPDF() {
    told("clearMuPDF");
    epub_engine::clearMuPDF(ctx());
}

QCoro::Task<int> EPUBProvider::getPageCount() {
    const int count = epub_engine::getPageCount(ctx());
    co_return count;
}

int EPUBProvider::getChapterCount() { return epub_engine::getChapterCount(ctx()); }

int EPUBProvider::getPageByChapter(int chapter) {
    told("getPageByChapter");
    return epub_engine::getPageByChapter(ctx(), chapter);
}

fz_page* EPUBProvider::getPage(int pageNumber) { return epub_engine::getPage(ctx(), pageNumber); }

void EPUBProvider::releasePage(fz_page* page) { epub_engine::releasePage(ctx(), page); }

// No coroutine itself: the observer is told and the instance picked during the call, on the
// caller's thread.
QCoro::Task<QImage> EPUBProvider::getPagePixmap(int pageNumber) {
    told("getPagePixmap");
    return epub_engine::getPagePixmap(ctx(), pageNumber);
}

QCoro::Task<QImage> EPUBProvider::getPagePixmapSized(int pageNumber, QSize size) {
    told("getPagePixmapSized");
    return epub_engine::getPagePixmapSized(ctx(), pageNumber, size);
}

fz_link* EPUBProvider::getLinks(fz_page* page) { return epub_engine::getLinks(ctx(), page); }

void EPUBProvider::releaseLinks(fz_link* links) { epub_engine::releaseLinks(ctx(), links); }

pdf_engine::LocationView EPUBProvider::getLinkDest(const char* uri) { return epub_engine::getLinkDest(ctx(), uri); }

fz_outline* EPUBProvider::getOutLine2() { return epub_engine::getOutLine2(ctx()); }

pdf_engine::LocationView EPUBProvider::resolveLink(fz_outline* outline) { return epub_engine::resolveLink(ctx(), outline); }

QSize EPUBProvider::getOriginalSize() {
    const epub_engine::OriginalSize size = epub_engine::getOriginalWH(ctx());
    return QSize(size.width, size.height);
}

// The engine is asked for a chapter's page count only when the cache has no sum for it, so
// repeated lookups in one document get cheaper.
int EPUBProvider::pageNumberFromLocation(pdf_engine::LocationView location, int chapterCount) {
    return document::pageNumberFromLocation(location.chapter(), location.page(), chapterCount, state().chapterStartPage,
                                            [this](int chapter) { return getPageByChapter(chapter); });
}

const std::map<int, int>& EPUBProvider::chapterStartPage() { return state().chapterStartPage; }

bool EPUBProvider::threadEnded() { return ThreadState::ended(); }

void EPUBProvider::observeCalls(CallObserver observer) { state().observer = std::move(observer); }

}  // namespace iw::document
