#pragma once
// PagedReaderLogic: what the EPUB reader and the CBZ and XPS reader share. It keeps the current
// page and the page count, loads the current page's image, its links and the mark page's picture
// over it, sizes the page box for the window in the shape of the first rendered page, follows a
// link under a tap and turns pages, each direction debounced by 200 ms. The readers give the
// document: how a page renders, its links and the size taps map through.
//
// Pages count from 0; mark pages and link targets from 1 (mark page n belongs to page n - 1).
// After every wait the reader may have closed: work holds a QPointer. UI thread only.

#include "document/doc/bean/jump_link.h"
#include "document/doc/data/note_data.h"
#include "document/doc/utils/debouncer.h"

#include "lib_base/dependency_registry.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>

struct fz_outline;

namespace iw::document {

class MarkKeywordController;
class MarkTocController;

class PagedReaderLogic : public QObject, public Lifecycle {
    Q_OBJECT
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(QImage pageImage READ pageImage NOTIFY pageImageChanged)
    Q_PROPERTY(QImage markImage READ markImage NOTIFY markImageChanged)
    Q_PROPERTY(double displayWidth READ displayWidth NOTIFY layoutChanged)
    Q_PROPERTY(double displayHeight READ displayHeight NOTIFY layoutChanged)

public:
    static constexpr std::chrono::milliseconds kPageTurnDebounce{200};
    // The window less the default title bar, though the readers' bars are 48 high.
    static constexpr double kTitleBarAllowance = 56;
    // The annotations panel's thumbnails at the tablet's full page.
    static constexpr double kThumbWidth = 240;
    static constexpr double kThumbHeight = 320;

    // Renders a page; the document's own render unless a test puts another in between.
    using PageRenderer = std::function<QCoro::Task<QImage>(int page)>;

    ~PagedReaderLogic() override;

    void setPath(const QString& path) { path_ = path; }
    void setLastPageCache(int page) { lastPageCache_ = page; }
    const QString& path() const { return path_; }
    QString markPath() const { return path_ + QStringLiteral(".mark"); }
    int lastPageCache() const { return lastPageCache_; }

    // Shows currentPage, clamped to the document; the page shown already renders nothing.
    QCoro::Task<> loadPage();
    // Sizes the page box for a window of that size.
    virtual void wrapSize(QSizeF window);
    // The page box's size in device pixels, told by the screen on each layout. A reader that
    // renders at that size draws the shown page again 200 ms after the size last changed.
    void setShownSize(QSize size);
    QSize shownSize() const { return shownSize_; }
    // A tap at the point of the page box: the last link under it that leads to a page of the
    // document moves there.
    QCoro::Task<> handleTapUp(QPointF point);
    void nextPage();
    void prevPage();
    // Shows the reader's catalogue over the context, modal, and completes when it closes.
    virtual QCoro::Task<> onCatalogClick(QWidget* context) = 0;
    // Turning, the contents button and the page entry do nothing while this holds.
    virtual bool isInert() const { return false; }

    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    int pageCount() const { return pageCount_; }
    int loadedPage() const { return loadedPage_; }
    bool isLoaded() const { return isLoaded_; }
    bool hasMark() const { return hasMark_; }
    int chapterCount() const { return chapterCount_; }
    const QString& cacheDir() const { return cacheDir_; }
    const QImage& pageImage() const { return pageImage_; }
    const QImage& markImage() const { return markImage_; }
    double displayWidth() const { return displayWidth_; }
    double displayHeight() const { return displayHeight_; }
    double thumbWidth() const { return thumbWidth_; }
    double thumbHeight() const { return thumbHeight_; }
    double aspectRatio() const { return aspectRatio_; }
    int imageWidth() const { return imageWidth_; }
    int imageHeight() const { return imageHeight_; }
    QSizeF originalSize() const { return originalSize_; }
    bool isLandscape() const { return isLandscape_; }
    const NoteData& noteData() const { return noteData_; }
    // The links of each page read so far, in the order of the page's chain.
    const std::map<int, QList<JumpLink>>& jumpLinksByPage() const { return jumpLinksByPage_; }
    const QMap<int, QString>& pngPathsMap() const { return pngPathsMap_; }
    const QMap<int, QString>& pngPathsFiveStarMap() const { return pngPathsFiveStarMap_; }
    const QList<int>& markPages() const { return markPages_; }
    const QList<int>& fiveStarPages() const { return fiveStarPages_; }

    // The side panels' loaders: the mark file's keywords into the controller; the outline's
    // entries after 1 s; after 5 s the mark pages that carry ink with their pictures (at the
    // kestrel's size in the document's orientation) and the five-star pages.
    QCoro::Task<> loadKeyword(MarkKeywordController& into);
    QCoro::Task<> loadToc(MarkTocController& into);
    QCoro::Task<> loadMarkAnnotation();

    // Test seam.
    void setPageRenderer(PageRenderer renderer) { renderer_ = std::move(renderer); }

signals:
    void currentPageChanged();
    void pageCountChanged();
    void pageImageChanged();
    void markImageChanged();
    void layoutChanged();
    // markPages, fiveStarPages or the picture maps changed.
    void panelsChanged();
    // isInert changed.
    void inertChanged();
    // The reader screen is to close (a damaged document).
    void closeRequested();

protected:
    // logName names the reader in its log lines ("EpubLogic", "OtherLogic").
    explicit PagedReaderLogic(QString logName, QObject* parent = nullptr);

    virtual QCoro::Task<QImage> renderPage(int page) = 0;
    // Whether renderPage draws at shownSize once the first page has shaped the box, so the
    // screen copies the page's pixels without scaling them.
    virtual bool rendersAtShownSize() const { return false; }
    virtual QList<JumpLink> _getPageJumpLinks(int page) = 0;
    // The size taps map through, measured when the first page renders.
    virtual QSizeF measureOriginalSize(int page) = 0;
    enum class LoadStep { asked, adjusted };
    // The reader's own log lines of a page load: when it is asked and once the page is clamped.
    virtual void logLoadPage(int page, LoadStep step) = 0;
    // The document's outline (the engine keeps it) and the page an entry leads to.
    virtual fz_outline* outlineRoot() = 0;
    virtual int outlinePage(fz_outline* entry) = 0;

    // The long toast "document_this_file_has_been_damaged", then the route closes.
    void showDamaged();
    // Once the page count is known: the cache folder, then the page the reader opens at.
    QCoro::Task<> startReading();
    void setPageCount(int value);
    void _adjustPage();
    void _resize(int height, int width);
    void _loadLinks(int page);
    QCoro::Task<> _loadSingleMark(int page);
    // Drops pending turns and what the reader holds of the document.
    void closeReader();

    QString logName_;
    NoteData noteData_;
    Debouncer debouncer_;
    PageRenderer renderer_;
    QString path_;
    int lastPageCache_ = 0;
    bool isLoaded_ = false;
    bool hasMark_ = false;
    bool needResize_ = false;
    int chapterCount_ = 0;
    QString cacheDir_;

private:
    void setPageImage(const QImage& image);
    void setMarkImage(const QImage& image);
    void turn(int step, const QString& tag);
    // Renders the page and shows it unless a later load took the screen; false when it did or
    // the render failed.
    QCoro::Task<bool> showRender(int page);
    QCoro::Task<> renderShownAgain();

    int currentPage_ = 0;
    int pageCount_ = 0;
    int loadedPage_ = -1;
    QImage pageImage_;
    QImage markImage_;
    double displayWidth_;
    double displayHeight_;
    double thumbWidth_ = kThumbWidth;
    double thumbHeight_ = kThumbHeight;
    double aspectRatio_ = 1;
    int imageWidth_;
    int imageHeight_;
    QSizeF originalSize_;
    QSize shownSize_;
    bool isLandscape_ = false;
    std::map<int, QList<JumpLink>> jumpLinksByPage_;
    QMap<int, QString> pngPathsMap_;  // mark page (from 1) to its picture
    QMap<int, QString> pngPathsFiveStarMap_;
    QList<int> markPages_;
    QList<int> fiveStarPages_;
    QSet<QString> tocSeen_;  // contents titles listed
};

}  // namespace iw::document
