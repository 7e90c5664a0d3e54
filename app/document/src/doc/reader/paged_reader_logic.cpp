/*
 * Drives a reader that shows one page picture at a time with the page's mark picture over it. A
 * turn changes the current page at once and loads it after a short debounce; loading renders the
 * page, publishes its size and picture, and then fetches the ink. Because rendering suspends, the
 * loaded page number serves as the token that tells a late result from a current one. Pages count
 * from 0 here, but from 1 in the mark file, the picture maps and the link targets. Code that
 * resumes after a wait checks that the reader still exists before touching it.
 */
#include "document/doc/reader/paged_reader_logic.h"

#include "document/doc/data/device_size.h"
#include "document/doc/reader/outline_walk.h"
#include "document/doc/reader/side_panel_controllers.h"
#include "document/doc/utils/recent_page.h"
#include "document/doc/utils/utils.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "note_ffi/note_ffi.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QFileInfo>
#include <QPointer>
#include <QRectF>
#include <QStandardPaths>

namespace iw::document {

// The sizes start at a real screen's measures, so wrapSize can divide by the image width before
// any page has been rendered.
PagedReaderLogic::PagedReaderLogic(QString logName, QObject* parent)
    : QObject(parent),
      logName_(std::move(logName)),
      displayWidth_(DeviceSize::kestrelWidth),
      displayHeight_(DeviceSize::kestrelHeight),
      imageWidth_(DeviceSize::kestrelWidth),
      imageHeight_(DeviceSize::kestrelHeight) {}

PagedReaderLogic::~PagedReaderLogic() = default;

// The reader doesn't close itself; it asks whoever listens to closeRequested.
void PagedReaderLogic::showDamaged() {
    ui::toast_util::showLongToast(iw::tr(QStringLiteral("document_this_file_has_been_damaged")));
    emit closeRequested();
}

QCoro::Task<> PagedReaderLogic::startReading() {
    cacheDir_ = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The remembered page may lie past the end of a document that has become shorter; loadPage
    // brings it into range.
    setCurrentPage(lastPageCache_);
    co_await loadPage();
}

// Asking again for the page already loaded, or being loaded, ends early. The number is stored
// before the render starts, so that a second call sees it and showRender can recognise a result
// that has been overtaken.
QCoro::Task<> PagedReaderLogic::loadPage() {
    QPointer<PagedReaderLogic> self(this);
    logLoadPage(currentPage_, LoadStep::asked);
    _adjustPage();
    if (currentPage_ == loadedPage_) co_return;
    // The current page can change while the render is awaited, so the rest of this load works with
    // its own copy.
    const int page = currentPage_;
    logLoadPage(page, LoadStep::adjusted);
    loadedPage_ = page;
    recordRecentPage(path_, page);
    const bool rendered = co_await showRender(page);
    if (!self || !rendered) co_return;
    co_await _loadSingleMark(page + 1);
}

// Returns true only if the picture was put on the screen. An exception from the links or the
// render is logged and ends in false, and the previous picture stays.
QCoro::Task<bool> PagedReaderLogic::showRender(int page) {
    QPointer<PagedReaderLogic> self(this);
    QImage image;
    try {
        _loadLinks(page);
        if (renderer_) image = co_await renderer_(page);
        else image = co_await renderPage(page);
    } catch (const std::exception& error) {
        if (!self) co_return false;
        ALog(logName_ + QStringLiteral(" loadPage() error: ") + QString::fromUtf8(error.what()), ALogMode::error);
        co_return false;
    }
    // A later load owns the screen: this render came too late to be shown.
    if (!self || page != loadedPage_) co_return false;
    // The layout is updated before the picture is published, so listeners to the picture find the
    // right size.
    _resize(image.height(), image.width());
    setPageImage(image);
    co_return true;
}

// The size is remembered in every case, but a new render follows only for readers that draw at the
// shown size and once a page has been asked for.
void PagedReaderLogic::setShownSize(QSize size) {
    if (size == shownSize_) return;
    shownSize_ = size;
    if (!rendersAtShownSize() || loadedPage_ < 0) return;
    QPointer<PagedReaderLogic> self(this);
    debouncer_.debounce(QStringLiteral("shownSize"), kPageTurnDebounce, [self] {
        // Checked again after the delay, as the reader may have been closed or its picture cleared
        // in the meantime.
        if (self && self->loadedPage_ >= 0 && !self->pageImage_.isNull()) startDetached(self->renderShownAgain());
    });
}

// Goes round loadPage, which would return at once for the page already loaded. The ink and the
// recent-page record stay as they are.
QCoro::Task<> PagedReaderLogic::renderShownAgain() { co_await showRender(loadedPage_); }

// Takes the page counted from 1. A picture made earlier, here or by loadMarkAnnotation, is reused;
// otherwise one is drawn and its path kept.
QCoro::Task<> PagedReaderLogic::_loadSingleMark(int page) {
    ALog(logName_ + QStringLiteral(" _loadSingleMark() page %1").arg(page));
    QPointer<PagedReaderLogic> self(this);
    // The mark file is read once a turn to tell whether the page carries ink.
    const bool empty = !QFileInfo::exists(markPath()) || noteData_.checkMarkPageEmpty(markPath(), page);
    const bool cached = !pngPathsMap_.value(page).isEmpty();
    // The page shown before leaves no ink over this one while its picture is drawn.
    if (empty || !cached) setMarkImage({});
    if (!hasMark_) co_return;
    if (!cached && !empty) {
        try {
            // The readers draw every mark page at the kestrel's size in the document's one orientation.
            const QString png = co_await noteData_.bitmapSaveAsPng(cacheDir_, markPath(), page, 0, isLandscape_);
            if (!self) co_return;
            // Stored before the test for the current page, so a picture that comes too late for
            // the screen is ready when the reader turns back.
            if (!png.isEmpty()) pngPathsMap_[page] = png;
        } catch (const std::exception& error) {
            if (!self) co_return;
            ALog(logName_ + QStringLiteral(" _loadSingleMark() e ") + QString::fromUtf8(error.what()), ALogMode::error);
        }
    }
    // A picture that came after the reader moved on belongs to another page.
    if (!pngPathsMap_.contains(page) || page != loadedPage_ + 1) co_return;
    const QImage mark(pngPathsMap_.value(page));
    if (mark.isNull()) ALog(logName_ + QStringLiteral(" _loadSingleMark() e unreadable ") + pngPathsMap_.value(page), ALogMode::error);
    // An unreadable file gives a null image, which clears the ink.
    setMarkImage(mark);
}

// With no pages the result is 0, not -1.
void PagedReaderLogic::_adjustPage() {
    if (currentPage_ >= 0 && currentPage_ < pageCount_) return;
    setCurrentPage(currentPage_ < 0 ? 0 : std::max(0, pageCount_ - 1));
}

// Takes effect once and then not again until needResize_ is set, so later pages of other
// proportions keep this ratio. A width of 0 gives the ratio 1 and avoids the division.
void PagedReaderLogic::_resize(int height, int width) {
    if (!needResize_) return;
    imageWidth_ = width;
    imageHeight_ = height;
    ALog(QStringLiteral("_MupdfDocAppState resize() originalWidth %1 originalHeight %2").arg(width).arg(height));
    originalSize_ = measureOriginalSize(currentPage_);
    isLandscape_ = originalSize_.height() < originalSize_.width();
    aspectRatio_ = width > 0 ? double(height) / width : 1;
    needResize_ = false;
    emit layoutChanged();
}

// Fits the page into the smaller of screen and window. The thumbnails are scaled from that box
// before it is narrowed to the page's proportions.
void PagedReaderLogic::wrapSize(QSizeF window) {
    const QSizeF system = utils::getSystemSize();
    double width = system.width();
    double height = system.height();
    if (window.width() < width) width = window.width();
    if (window.height() < height) height = window.height() - kTitleBarAllowance;
    thumbWidth_ = width * kThumbWidth / DeviceSize::kestrelWidth;
    thumbHeight_ = height * kThumbHeight / DeviceSize::kestrelHeight;
    // For an image of 1000 by 1500 in a box of 600 by 800 the full width would need a height of
    // 900, so the height stays 800 and the width becomes about 533.
    if (double(imageHeight_) / imageWidth_ * width >= height) {
        width = height / aspectRatio_;
    } else {
        height = aspectRatio_ * width;
    }
    // An unchanged size emits nothing, so a listener that calls back from its layout doesn't go
    // round in circles.
    if (width == displayWidth_ && height == displayHeight_) return;
    displayWidth_ = width;
    displayHeight_ = height;
    emit layoutChanged();
}

// A page without links is stored too, so it isn't searched again.
void PagedReaderLogic::_loadLinks(int page) {
    if (jumpLinksByPage_.contains(page)) return;
    jumpLinksByPage_[page] = _getPageJumpLinks(page);
}

// Scales the tapped point from display to document units: on a page 1200 wide shown at 600, x =
// 150 becomes 300. Where links overlap, the last one wins. Targets count from 1, which leaves 0
// free to mean no link.
QCoro::Task<> PagedReaderLogic::handleTapUp(QPointF point) {
    if (displayWidth_ <= 0 || displayHeight_ <= 0) co_return;
    const double x = point.x() / displayWidth_ * originalSize_.width();
    const double y = point.y() / displayHeight_ * originalSize_.height();
    const auto links = jumpLinksByPage_.find(currentPage_);
    if (links == jumpLinksByPage_.end()) co_return;
    int target = 0;
    for (const JumpLink& link : links->second) {
        // A link that leads nowhere in the document would lose the place.
        if (link.toPage > 0 && link.x0 <= x && x <= link.x1 && link.y0 <= y && y <= link.y1) target = link.toPage;
    }
    if (target == 0) co_return;
    setCurrentPage(target - 1);
    co_await loadPage();
}

void PagedReaderLogic::nextPage() { turn(1, QStringLiteral("nextPage")); }

void PagedReaderLogic::prevPage() { turn(-1, QStringLiteral("prevPage")); }

// The page is clamped at once, so repeated turns at either end don't count past it. If the clamped
// page is the one already loaded, loadPage ends without work.
void PagedReaderLogic::turn(int step, const QString& tag) {
    if (isInert()) return;
    setCurrentPage(currentPage_ + step);
    _adjustPage();
    QPointer<PagedReaderLogic> self(this);
    debouncer_.debounce(tag, kPageTurnDebounce, [self] {
        if (self) startDetached(self->loadPage());
    });
}

// There is no suspension, so the reference to the panel stays valid to the end.
QCoro::Task<> PagedReaderLogic::loadKeyword(MarkKeywordController& into) {
    if (!QFileInfo::exists(markPath())) co_return;
    for (const KeywordInfo& keyword : note_ffi::getKeywordList(markPath())) into.appendKeyword(keyword);
}

QCoro::Task<> PagedReaderLogic::loadToc(MarkTocController& into) {
    QPointer<PagedReaderLogic> self(this);
    // The reference may dangle after the sleep; from here on the panel is reached through the
    // guarded pointer.
    QPointer<MarkTocController> panel(&into);
    co_await iw::clock().sleep(std::chrono::seconds(1));
    if (!self || !panel) co_return;
    const OutlineWalk walk{.style = TocStyle::plainTitles,
                           .pageOf = [this](fz_outline* entry) { return outlinePage(entry); },
                           .append = [panel](const TocInfo& entry) {
                               if (panel) panel->appendToc(entry);
                           },
                           .seenTitles = &tocSeen_};
    walk._loadToc(outlineRoot(), 0);
}

// Works in two passes: first the list of pages with ink is published, then their pictures are
// drawn one by one, with a signal after each, so the panel can fill up gradually.
QCoro::Task<> PagedReaderLogic::loadMarkAnnotation() {
    QPointer<PagedReaderLogic> self(this);
    co_await iw::clock().sleep(std::chrono::seconds(5));
    if (!self || !hasMark_) co_return;
    const QString mark = markPath();
    const QList<int> pages = noteData_.fetchPagesOfMark(mark);
    // Has to be filled before the pictures are drawn, because the loop below looks pages up in it.
    fiveStarPages_.append(noteData_.getFiveStars(mark));
    for (int page : pages)
        if (!noteData_.checkMarkPageEmpty(mark, page)) markPages_.append(page);
    emit panelsChanged();
    // The loop suspends, and markPages_ could change meanwhile, so it runs over a copy.
    const QList<int> inked = markPages_;
    for (int page : inked) {
        const QString png = co_await noteData_.bitmapSaveAsPng(cacheDir_, mark, page, 0, isLandscape_);
        if (!self) co_return;
        // A page without a picture stays in the list and the next one is tried.
        if (png.isEmpty()) continue;
        pngPathsMap_[page] = png;
        if (fiveStarPages_.contains(page)) pngPathsFiveStarMap_[page] = png;
        emit panelsChanged();
    }
}

// Cancelling drops a waiting turn or redraw, which could otherwise bring a picture back after the
// clearing.
void PagedReaderLogic::closeReader() {
    debouncer_.cancelAll();
    setPageImage({});
    setMarkImage({});
    jumpLinksByPage_.clear();
}

// Sets the number without checking its range or loading anything; callers follow with _adjustPage
// or loadPage.
void PagedReaderLogic::setCurrentPage(int page) {
    if (page == currentPage_) return;
    currentPage_ = page;
    emit currentPageChanged();
}

void PagedReaderLogic::setPageCount(int value) {
    if (value == pageCount_) return;
    pageCount_ = value;
    emit pageCountChanged();
}

// The images are compared by identity: comparing their pixels would cost a turn as much as
// copying them.
void PagedReaderLogic::setPageImage(const QImage& image) {
    // Copies of one image share their key, and null images have the same key, so clearing twice
    // signals once.
    if (image.cacheKey() == pageImage_.cacheKey()) return;
    pageImage_ = image;
    emit pageImageChanged();
}

void PagedReaderLogic::setMarkImage(const QImage& image) {
    if (image.cacheKey() == markImage_.cacheKey()) return;
    markImage_ = image;
    emit markImageChanged();
}

}  // namespace iw::document
