/*
 * Drives the reader from opening a document to closing it and holds the state the view shows.
 * open() runs loadPdf(), which checks the file, asks for a password, reads counts and highlights
 * and then loads the first page. Each page goes through loadPage() and renderCurrentPage(), which
 * produce the page picture first and the handwriting and excerpts after it. The coroutines run
 * detached and the object may die while they wait, so they test a QPointer after a wait before
 * touching members. The setters emit only when a value really changes.
 */
#include "document/doc/pdf/pdf_logic.h"

#include "document/doc/pdf/controller/pdf_mark_controllers.h"
#include "document/doc/pdf/controller/pdf_mark_highlight_controller.h"
#include "document/doc/pdf/query_path.h"
#include "document/doc/utils/recent_page.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "shared_prefs/shared_preferences.h"
#include "window_manager/window_manager.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace iw::document {

PDFLogic::PDFLogic(ReaderSeams seams, QObject* parent) : QObject(parent), seams_(std::move(seams)) {}

PDFLogic::~PDFLogic() = default;

void PDFLogic::onInit() {
    ALog(QStringLiteral("PDFLogic onInit()"));
    // Has to run before onReady(): open() uses both p_ and renderer_.
    p_ = &PDFProvider::instance();
    renderer_ = [](int page, double zoom) { return PDFProvider::instance().getPagePixmap(page, zoom); };
}

void PDFLogic::onReady() { startDetached(open()); }

void PDFLogic::onStart() { ALog(QStringLiteral("PDFLogic onStart()")); }

void PDFLogic::onDelete() { ALog(QStringLiteral("PDFLogic onDelete()")); }

QCoro::Task<> PDFLogic::open() {
    QPointer<PDFLogic> self(this);
    try {
        co_await loadPdf();
        // loadPdf() sets isReady_ only past the damage and password checks, so a document that
        // failed them gets no window listeners.
        if (self && isReady_) watchWindow();
    } catch (const std::exception& error) {
        ALog(QStringLiteral("PDFLogic loadPdf() error: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

QCoro::Task<> PDFLogic::loadPdf() {
    QPointer<PDFLogic> self(this);
    isLoaded_ = p_->loadDocument(path_);
    if (!isLoaded_) ALog(QStringLiteral("_MupdfDocAppState loadPdf() loadSuccess false"), ALogMode::error);
    const std::optional<double> byPage = prefs::sharedPreferences().getDouble(QStringLiteral("sortByPage"));
    // A missing preference counts as true: no value gives true, 0.0 gives false and 1.0 gives
    // true.
    const bool sortByPage = !byPage || *byPage != 0;
    if (sortByPage != sortByPage_) {
        sortByPage_ = sortByPage;
        emit sortByPageChanged();
    }
    if (!isLoaded_) {
        showDamaged();
        co_return;
    }

    // A provisional count that holds until the real one arrives from getPageCount() below.
    setPageCount(1);
    bool locked = false;
    try {
        locked = p_->needsPassword();
    } catch (const pdf_engine::PdfEngineError& error) {
        ALog(QStringLiteral("_MupdfDocAppState loadPdf() needsPassword: ") + QString::fromUtf8(error.what()), ALogMode::error);
        showDamaged();
        co_return;
    }
    if (locked) {
        const bool unlocked = co_await seams_.passwordPrompt->ask(*this);
        if (!self) co_return;
        if (!unlocked) {
            emit closeRequested();
            co_return;
        }
        ALog(QStringLiteral("success  "));
    }

    markPath_ = path_ + QStringLiteral(".mark");
    isReady_ = true;
    chapterCount_ = p_->getChapterCount();
    cacheDir_ = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const int pages = co_await p_->getPageCount();
    if (!self) co_return;
    // The count goes in before the page, so that a listener on currentPageChanged sees the real
    // count and not the provisional 1.
    setPageCount(pages);
    setCurrentPage(lastPageCache_);
    if (QFileInfo::exists(markPath_)) {
        hasMark_ = true;
        const int device = noteData_.getFileCreateDevice(markPath_);
        if (device != createDevice_) {
            createDevice_ = device;
            emit createDeviceChanged();
        }
        if (createDevice_ == kOspreyDevice) setDeviceSize(DeviceSize::ospreyWidth, DeviceSize::ospreyHeight);
    }
    queryPath_ = queryPathOf(path_, util::getLocalPath());

    // This also applies the mark file's annotation records to the open document, so it comes
    // before the first page is rendered.
    co_await loadHighlightinfo();
    if (!self) co_return;
    co_await loadPage();
}

void PDFLogic::showDamaged() {
    ui::toast_util::showLongToast(iw::tr(QStringLiteral("document_this_file_has_been_damaged")));
    emit closeRequested();
}

// Only one render runs at a time. Suppose page 3 is rendering when currentPage_ becomes 5: the
// call for 5 returns at the isLoading_ test, and once page 3 is done the last line sees 5 against
// 3 and loads again. Several quick page turns thus cost one more render, of the latest page.
QCoro::Task<> PDFLogic::loadPage(bool reload) {
    QPointer<PDFLogic> self(this);
    seams_.excerptMarks->clearSelection(*this);
    setOverlay({});
    // A page asked for while a load runs is taken up when that load ends.
    if (isLoading_) co_return;
    setIsLoading(true);
    ALog(QStringLiteral("_MupdfDocAppState loadPage()"), ALogMode::error);
    _adjustPage();
    // A repeated request for the page already shown stops here, though the selection and overlay
    // have been cleared by then.
    if (!reload && loadedPage_ == currentPage_) {
        setIsLoading(false);
        co_return;
    }
    if (reload) ALog(QStringLiteral("reload by window change"));

    resetView();
    // Set before the render, not after it, so that the comparison at the end can notice a page
    // turn made meanwhile.
    loadedPage_ = currentPage_;
    recordRecent(currentPage_);
    co_await renderCurrentPage();
    if (!self) co_return;
    if (currentPage_ != loadedPage_) co_await loadPage();
}

QCoro::Task<> PDFLogic::renderCurrentPage() {
    QPointer<PDFLogic> self(this);
    // A copy, because currentPage_ can move on during the waits below. It counts from 0 while the
    // mark file counts from 1, hence the page + 1 further down.
    const int page = currentPage_;
    try {
        _loadLinks(page);
        zoom_ = getZoom();
        const QImage image = co_await renderer_(page, zoom_);
        if (!self) co_return;
        setPageImage(image);
        _resize(image.height(), image.width());
    } catch (const std::exception& error) {
        if (!self) co_return;
        ALog(QStringLiteral("PDFLogic loadPage() error: ") + QString::fromUtf8(error.what()), ALogMode::error);
        setPageImage({});
        // Without this reset every later loadPage() would return early. Marks, excerpts and text
        // boxes are skipped for a page that failed to render.
        setIsLoading(false);
        co_return;
    }
    // The flag falls before the marks are loaded, so a page turn can start its own render while
    // they are still being drawn.
    setIsLoading(false);

    // Shows the cached handwriting at once or clears the previous page's picture.
    // _loadSingleMark() then draws one that is not cached yet.
    if (!hasMark_ || noteData_.checkMarkPageEmpty(markPath_, page + 1)) {
        setMarkImage({});
    } else {
        const QString png = pngPathsMap_.value(page + 1);
        setMarkImage(png.isEmpty() ? QImage() : QImage(png));
    }
    co_await _loadSingleMark(page + 1);
    if (!self) co_return;
    co_await loadDigest();
    if (!self) co_return;
    loadAllQuads();
}

QCoro::Task<> PDFLogic::_loadSingleMark(int page) {
    if (!hasMark_) co_return;
    QPointer<PDFLogic> self(this);
    // The page number here counts from 1. A picture is drawn only if no path is cached and the
    // page has marks; a failure leaves no entry, so the next visit tries again.
    if (pngPathsMap_.value(page).isEmpty() && !noteData_.checkMarkPageEmpty(markPath_, page)) {
        try {
            // This map is keyed from 0, unlike pngPathsMap_: mark page 6 is stored under 5. A page
            // of 800 by 600 is landscape, a square one is not.
            if (!landscapeMap_.contains(page - 1)) {
                const pdf_engine::OriginalSize size = p_->getOriginalSize(page - 1);
                landscapeMap_[page - 1] = size.width > size.height;
            }
            const QString png =
                co_await noteData_.bitmapSaveAsPng(cacheDir_, markPath_, page, createDevice_, landscapeMap_[page - 1]);
            if (!self) co_return;
            pngPathsMap_[page] = png;
        } catch (const std::exception& error) {
            if (!self) co_return;
            ALog(QStringLiteral("PDFLogic _loadSingleMark() error: ") + QString::fromUtf8(error.what()), ALogMode::error);
        }
    }
    // A picture that came after the reader moved on belongs to another page.
    if (pngPathsMap_.contains(page) && page == currentPage_ + 1) setMarkImage(QImage(pngPathsMap_.value(page)));
}

void PDFLogic::recordRecent(int page) { recordRecentPage(path_, page); }

void PDFLogic::resetView() {
    scale_ = 1.0;
    offsetX_ = 0;
    offsetY_ = 0;
    gestureScale_ = 1.0;
    pageInput_.clear();
    emit viewChanged();
}

void PDFLogic::watchWindow() {
    wm::WindowManager& manager = wm::WindowManager::instance();
    // The connections are kept so that onClose() can cut them while this object still exists.
    windowListeners_.append(connect(&manager, &wm::WindowManager::maximized, this, &PDFLogic::onWindowMaximize));
    windowListeners_.append(connect(&manager, &wm::WindowManager::unmaximized, this, &PDFLogic::onWindowUnmaximize));
}

void PDFLogic::onWindowMaximize() {
    ALog(QStringLiteral("onWindowMaximize"));
    // The page number has not changed, so without the reload flag loadPage() would stop early. The
    // new render asks getZoom() again.
    startDetached(loadPage(true));
}

void PDFLogic::onWindowUnmaximize() {
    ALog(QStringLiteral("onWindowUnmaximize"));
    startDetached(loadPage(true));
}

void PDFLogic::onClose() {
    ALog(QStringLiteral("PDFLogic onClose()"));
    // The listeners go first, so that a window change can no longer start a render on a document
    // about to be closed.
    for (const QMetaObject::Connection& listener : windowListeners_) disconnect(listener);
    windowListeners_.clear();
    debouncer_.cancelAll();
    seams_.excerptMarks->clearSelection(*this);
    setPageImage({});
    setMarkImage({});
    tocSeen_.clear();
    jumpLinksByPage_.clear();
    setOverlay({});
    pngPathsMap_.clear();
    pngPathsFiveStarMap_.clear();
    fiveStarPages_.clear();
    markPages_.clear();
    // Past the thread's end (a process ending through exit()) the engine closed the document itself.
    if (isLoaded_ && !PDFProvider::threadEnded()) p_->clearMuPDF();
    // These controllers are held by the registry and not by this object, so they have to be taken
    // out explicitly.
    DependencyRegistry& registry = DependencyRegistry::instance();
    registry.remove<PDFMarkTocController>();
    registry.remove<PDFMarkKeywordController>();
    registry.remove<PDFMarkAnnotationController>();
    registry.remove<PDFMarkHighlightController>();
}

QCoro::Task<> PDFLogic::loadDigest() { return seams_.excerptMarks->loadDigest(*this); }

void PDFLogic::showExport(ExportFinished onFinished, QWidget* context) {
    seams_.exportLauncher->showExport(*this, std::move(onFinished), context);
}

QCoro::Task<> PDFLogic::onCatalogClick(QWidget* context) { return seams_.catalogDialog->show(*this, context); }

void PDFLogic::setCurrentPage(int page) {
    // An unchanged page emits nothing, so a handler may write the same value back without starting
    // a loop.
    if (page == currentPage_) return;
    currentPage_ = page;
    emit currentPageChanged();
}

void PDFLogic::setDocumentPassword(const QString& password) {
    if (password == documentPassword_) return;
    documentPassword_ = password;
    emit documentPasswordChanged();
}

void PDFLogic::setGestureScale(double value) {
    if (value == gestureScale_) return;
    gestureScale_ = value;
    emit viewChanged();
}

void PDFLogic::setPageImage(const QImage& image) {
    if (image == pageImage_) return;  // pixel by pixel: an unchanged page does not redraw
    pageImage_ = image;
    emit pageImageChanged();
}

void PDFLogic::setMarkImage(const QImage& image) {
    if (image == markImage_) return;
    markImage_ = image;
    emit markImageChanged();
}

void PDFLogic::setIsLoading(bool value) {
    if (value == isLoading_) return;
    isLoading_ = value;
    emit isLoadingChanged();
}

void PDFLogic::setPageCount(int value) {
    if (value == pageCount_) return;
    pageCount_ = value;
    emit pageCountChanged();
}

void PDFLogic::setDeviceSize(double width, double height) {
    // The display and page sizes start out equal to the device size, and one signal covers all
    // three pairs.
    deviceWidth_ = displayWidth_ = pageDisplayWidth_ = width;
    deviceHeight_ = displayHeight_ = pageDisplayHeight_ = height;
    emit layoutChanged();
}

}  // namespace iw::document
