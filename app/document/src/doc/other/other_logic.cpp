/*
 * Opens a document through PDFProvider and answers the shared PagedReaderLogic's requests for
 * renders, links, sizes and outline pages. onInit has to fetch the provider before onReady starts
 * loadOther, which looks for a mark file, awaits the page total and then starts reading. onClose
 * undoes this once the reader has closed.
 */
#include "document/doc/other/other_logic.h"

#include "document/doc/data/page_links.h"
#include "document/doc/other/catalog_dialog.h"
#include "document/doc/other/controller/other_mark_controllers.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "note_ffi/note_ffi.h"

#include <QFileInfo>
#include <QPointer>

namespace iw::document::other {

OtherLogic::OtherLogic(QObject* parent) : PagedReaderLogic(QStringLiteral("OtherLogic"), parent) {}

OtherLogic::~OtherLogic() = default;

void OtherLogic::onInit() {
    ALog(QStringLiteral("OtherLogic onInit()"));
    p_ = &PDFProvider::instance();
}

void OtherLogic::onReady() {
    ALog(QStringLiteral("OtherLogic onReady() path ") + path_);
    startDetached(loadOther());
}

void OtherLogic::onStart() { ALog(QStringLiteral("OtherLogic onStart()")); }

void OtherLogic::onDelete() { ALog(QStringLiteral("OtherLogic onDelete()")); }

QCoro::Task<> OtherLogic::loadOther() {
    // The load runs detached and may resume after the reader is gone, so this is checked after the
    // page count await.
    QPointer<OtherLogic> self(this);
    ALog(QStringLiteral("OtherLogic loadOther() cbz xps"));
    isLoaded_ = p_->loadDocument(path_);
    if (!isLoaded_) {
        showDamaged();
        co_return;
    }
    // Both mark file checks are called inside the log arguments, so removing a log line would
    // remove its check too.
    if (QFileInfo::exists(markPath())) {
        hasMark_ = true;
        ALog(QStringLiteral("OtherLogic loadPdf() updateCheck %1").arg(note_ffi::updageCheck(markPath())));
        ALog(QStringLiteral("PDFLogic loadPdf() needGenerateHorizontalMarkPage %1")
                 .arg(noteData_.checkIfNeedGenerateHorizontalMarkPage(markPath())));
    }
    needResize_ = true;
    // Stored before reading starts, because link and outline targets are worked out from it.
    chapterCount_ = p_->getChapterCount();
    const int pages = co_await p_->getPageCount();
    if (!self) co_return;
    setPageCount(pages);
    co_await startReading();
}

// Adds only logging; the sizing itself stays with the base class.
void OtherLogic::wrapSize(QSizeF window) {
    ALog(QStringLiteral("OtherLogic wrapSize() height.value %1").arg(displayHeight()), ALogMode::debug);
    ALog(QStringLiteral("OtherLogic wrapSize() windowSize.height %1").arg(window.height()), ALogMode::debug);
    PagedReaderLogic::wrapSize(window);
}

QCoro::Task<QImage> OtherLogic::renderPage(int page) { return p_->getPagePixmap(page, 1.0); }

QList<JumpLink> OtherLogic::_getPageJumpLinks(int page) { return pdfPageLinks(*p_, page, chapterCount_); }

// Asked for each page, as pages of one document can differ in size.
QSizeF OtherLogic::measureOriginalSize(int page) {
    const pdf_engine::OriginalSize size = p_->getOriginalSize(page);
    return QSizeF(size.width, size.height);
}

void OtherLogic::logLoadPage(int /*page*/, LoadStep step) {
    if (step == LoadStep::asked) ALog(QStringLiteral("_MupdfDocAppState loadPage()"), ALogMode::error);
}

QCoro::Task<> OtherLogic::onCatalogClick(QWidget* context) { return CatalogDialog::show(context); }

fz_outline* OtherLogic::outlineRoot() { return p_->getOutLine2(); }

// The entry becomes a location first and a page number second, the latter with the chapter count
// from loadOther.
int OtherLogic::outlinePage(fz_outline* entry) { return p_->pageNumberFromLocation(p_->resolveLink(entry), chapterCount_); }

// The reader closes before the engine's document does, and a document that failed to load is not
// cleared. The mark controllers load through this reader, so their registrations end with it.
void OtherLogic::onClose() {
    ALog(QStringLiteral("OtherLogic onClose()"));
    closeReader();
    // Past the thread's end (a process ending through exit()) the engine closed the document itself.
    if (isLoaded_ && !PDFProvider::threadEnded()) p_->clearMuPDF();
    DependencyRegistry& registry = DependencyRegistry::instance();
    registry.remove<OtherMarkTocController>();
    registry.remove<OtherMarkKeywordController>();
    registry.remove<OtherMarkAnnotationController>();
}

}  // namespace iw::document::other
