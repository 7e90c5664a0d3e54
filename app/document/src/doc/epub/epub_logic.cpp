/*
 * Opens an EPUB through the engine, finds its page total and answers the shared PagedReaderLogic's
 * requests for renders, links and outline pages. onInit has to fetch the provider before onReady
 * starts loadEpub. A book with chapters is counted by an EpubPageCounter worker, and reading
 * starts only when its "close" message reaches onCountMessage; a book without them is counted and
 * started in loadEpub itself.
 */
#include "document/doc/epub/epub_logic.h"

#include "document/doc/data/page_links.h"
#include "document/doc/epub/catalog_dialog.h"
#include "document/doc/epub/controller/epub_mark_controllers.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"

#include <QFileInfo>
#include <QPointer>

namespace iw::document::epub {

EPubLogic::EPubLogic(CountedBookFactory book, QObject* parent)
    : PagedReaderLogic(QStringLiteral("EpubLogic"), parent), book_(std::move(book)) {}

EPubLogic::~EPubLogic() = default;

void EPubLogic::onInit() {
    ALog(QStringLiteral("EpubLogic onInit()"));
    p_ = &EPUBProvider::instance();
}

void EPubLogic::onReady() {
    ALog(QStringLiteral("EpubLogic onReady() path ") + path_);
    startDetached(loadEpub());
}

void EPubLogic::onStart() { ALog(QStringLiteral("EpubLogic onStart()")); }

void EPubLogic::onDelete() { ALog(QStringLiteral("EpubLogic onDelete()")); }

QCoro::Task<> EPubLogic::loadEpub() {
    // The load runs detached and may resume after the reader is gone, so this pointer is checked
    // after the await, before a member is touched.
    QPointer<EPubLogic> self(this);
    ALog(QStringLiteral("EPubLogic loadEpub()"));
    isLoaded_ = p_->loadDocument(path_);
    if (!isLoaded_) {
        showDamaged();
        co_return;
    }
    hasMark_ = QFileInfo::exists(markPath());
    needResize_ = true;
    chapterCount_ = p_->getChapterCount();
    ALog(QStringLiteral("EPubLogic loadEpub() chapters %1").arg(chapterCount_));
    // Without chapters the worker would have nothing to add up, so the engine is asked for the
    // whole total here.
    if (chapterCount_ < 1) {
        const int pages = co_await p_->getPageCount();
        if (!self) co_return;
        setPageCount(pages);
        setIsCounting(false);
        co_await startReading();
        co_return;
    }
    setIsCounting(true);
    // The first chapter's pages give the bar a total at once.
    setPageCount(p_->getPageByChapter(0));
    // The worker gets the path and the book factory instead of p_, and opens the book for itself
    // on its own thread.
    countWorker_ = std::make_unique<EpubPageCounter>(path_, chapterCount_, book_);
    connect(countWorker_.get(), &EpubPageCounter::message, this, &EPubLogic::onCountMessage);
}

// Each number is a running total, not an increment: chapters of 5, 7 and 4 pages arrive as 5, 12
// and 16, so the count is replaced. The worker sends "close" after an error as well, so reading
// starts with whatever total was reached.
void EPubLogic::onCountMessage(const QVariant& message) {
    ALog(QStringLiteral("EpubLogic loadEpub() message ") + message.toString());
    if (message.typeId() == QMetaType::Int) {
        setPageCount(message.toInt());
    } else if (message.toString() == QStringLiteral("close")) {
        countWorker_.reset();
        setIsCounting(false);
        ALog(QStringLiteral("EpubLogic loadEpub() chapters %1").arg(chapterCount_));
        startDetached(startReading());
    }
}

QCoro::Task<QImage> EPubLogic::renderPage(int page) {
    // Once the first page has shaped the box, pages render at the size they are shown at, so the
    // screen copies them instead of scaling a render of the tablet's size down each turn.
    if (!needResize_ && !shownSize().isEmpty()) return p_->getPagePixmapSized(page, shownSize());
    // Serves while needResize_ is still set or no shown size is known.
    return p_->getPagePixmap(page);
}

// Page numbers in the result start at 1, which leaves 0 to mark an external link: an internal
// target on engine page 0 becomes 1. The page handle and the link list are both held by hand and
// must be given back before returning.
QList<JumpLink> EPubLogic::_getPageJumpLinks(int page) {
    fz_page* handle = p_->getPage(page);
    fz_link* first = p_->getLinks(handle);
    const QSize size = p_->getOriginalSize();
    QList<JumpLink> links;
    for (pdf_engine::LinkView link(first); !link.isNull(); link = link.next()) {
        const int toPage =
            isExternalUri(link.uri()) ? 0 : p_->pageNumberFromLocation(p_->getLinkDest(link.uri()), chapterCount_) + 1;
        const pdf_engine::RectView rect = link.rect();
        const JumpLink entry{toPage, rect.x0(), rect.y0(), rect.x1(), rect.y1(),
                             QString::fromUtf8(link.uri() ? link.uri() : ""), double(size.width()), double(size.height())};
        // Entries that compare equal are listed once.
        if (!links.contains(entry)) links.append(entry);
    }
    // LinkView walks the engine's own list, so the release waits until the loop is over; a page
    // without links has no list to release.
    if (first) p_->releaseLinks(first);
    p_->releasePage(handle);
    return links;
}

// One size stands for the whole book, so the page number plays no part.
QSizeF EPubLogic::measureOriginalSize(int /*page*/) {
    return p_->getOriginalSize();
}

void EPubLogic::logLoadPage(int page, LoadStep step) {
    if (step == LoadStep::adjusted) {
        ALog(QStringLiteral("EPubLogic loadPage() after _adjustPage %1").arg(page));
        return;
    }
    ALog(QStringLiteral("EPubLogic loadPage() currentPage %1").arg(page), ALogMode::error);
    ALog(QStringLiteral("_MupdfDocAppState loadPage()"), ALogMode::error);
}

QCoro::Task<> EPubLogic::onCatalogClick(QWidget* context) { return CatalogDialog::show(context); }

fz_outline* EPubLogic::outlineRoot() { return p_->getOutLine2(); }

// Resolves the entry to a location first, then turns that into a page number with chapterCount_,
// so loadEpub must have stored the count by then.
int EPubLogic::outlinePage(fz_outline* entry) { return p_->pageNumberFromLocation(p_->resolveLink(entry), chapterCount_); }

// The worker goes first, so that no late total reaches a closing reader. The engine is cleared
// only if the load succeeded, and the mark controllers, which load through this reader, leave the
// registry last.
void EPubLogic::onClose() {
    ALog(QStringLiteral("EpubLogic onClose()"));
    // The worker is told to stop and left to end by itself; its later messages are dropped.
    countWorker_.reset();
    closeReader();
    // Past the thread's end (a process ending through exit()) the engine closed the book itself.
    if (isLoaded_ && !EPUBProvider::threadEnded()) p_->clearMuPDF();
    DependencyRegistry& registry = DependencyRegistry::instance();
    registry.remove<EPUBMarkTocController>();
    registry.remove<EPUBMarkKeywordController>();
    registry.remove<EPUBMarkAnnotationController>();
}

// Setting the same value again emits nothing; a real change also announces inertness, which
// listeners would otherwise not learn about.
void EPubLogic::setIsCounting(bool value) {
    if (value == isCounting_) return;
    isCounting_ = value;
    emit isCountingChanged();
    emit inertChanged();
}

}  // namespace iw::document::epub
