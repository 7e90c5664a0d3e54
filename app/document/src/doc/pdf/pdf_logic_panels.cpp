// The PDF reader's side-panel loaders and the state the annotations worker reports.

#include "document/doc/pdf/pdf_logic.h"

#include "document/doc/pdf/controller/pdf_mark_controllers.h"
#include "document/doc/reader/outline_walk.h"

#include "core/clock.h"
#include "note_ffi/note_ffi.h"

#include <QFileInfo>

namespace iw::document {

// Nothing here suspends, so the list is filled before the call returns. An empty or missing mark
// path adds nothing.
QCoro::Task<> PDFLogic::loadKeyword() {
    if (markPath_.isEmpty() || !QFileInfo::exists(markPath_)) co_return;
    const std::shared_ptr<PDFMarkKeywordController> panel = PDFMarkKeywordController::get();
    for (const KeywordInfo& keyword : note_ffi::getKeywordList(markPath_)) panel->appendKeyword(keyword);
}

QCoro::Task<> PDFLogic::loadToc() {
    // The reader may be closed during the sleep, so it is checked again before any member is
    // touched.
    QPointer<PDFLogic> self(this);
    co_await iw::clock().sleep(std::chrono::seconds(1));
    if (!self) co_return;
    // The panel is held weakly: if it goes away, the appends are skipped and the walk still
    // finishes.
    QPointer<PDFMarkTocController> panel(PDFMarkTocController::get().get());
    // The walk runs without suspending, so the plain this in pageOf stays valid throughout.
    // tocSeen_ belongs to the reader and outlives the walk, so a second run appends just the
    // records not met before.
    const OutlineWalk walk{.style = TocStyle::indentedRecords,
                           .pageOf = [this](fz_outline* entry) {
                               return p_->pageNumberFromLocation(p_->resolveLink(entry), chapterCount_);
                           },
                           .append = [panel](const TocInfo& entry) {
                               if (panel) panel->appendToc(entry);
                           },
                           .seenRecords = &tocSeen_};
    walk._loadToc(p_->getOutLine2(), 0);
}

void PDFLogic::setSortByPage(bool byPage) {
    if (byPage == sortByPage_) return;
    sortByPage_ = byPage;
    emit sortByPageChanged();
}

void PDFLogic::appendMarkPage(int page) {
    markPages_.append(page);
    emit panelsChanged();
}

// _resize reads this map to choose the box shape, but setting an entry does not recompute the box;
// the new shape counts from the next _resize.
void PDFLogic::setLandscape(int page, bool landscape) {
    landscapeMap_[page] = landscape;
    emit panelsChanged();
}

// A later path for the same page replaces the earlier one.
void PDFLogic::setPngPath(int page, const QString& path) {
    pngPathsMap_[page] = path;
    emit panelsChanged();
}

void PDFLogic::setFiveStarPngPath(int page, const QString& path) {
    pngPathsFiveStarMap_[page] = path;
    emit panelsChanged();
}

void PDFLogic::appendFiveStarPages(const QList<int>& pages) {
    fiveStarPages_.append(pages);
    emit panelsChanged();
}

}  // namespace iw::document
