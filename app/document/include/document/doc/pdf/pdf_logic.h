#pragma once
// PDFLogic: the controller of the PDF reader. It opens the document (with its password when it
// has one) and its companion ".mark" file, keeps the page state, renders the current page at
// the tablet's size and lays the mark page's picture over it, sizes both for the window and the
// tablet the marks were made on, scales, pans and turns pages, reloads the page when the window
// is maximised or restored, and frees everything when the reader closes. It lives in the
// dependency registry while the reader screen lives; the screen renders its state.
//
// Pages count from 0 here; mark pages, link targets and the page-jump field from 1. Every
// asynchronous step assumes the reader may have closed meanwhile. UI thread only.

#include "document/doc/bean/highlight_info.h"
#include "document/doc/bean/jump_link.h"
#include "document/doc/bean/toc_info.h"
#include "document/doc/data/device_size.h"
#include "document/doc/data/note_data.h"
#include "document/doc/data/pdf_provider.h"
#include "document/doc/pdf/dialog/export_process_dialog.h"
#include "document/doc/pdf/page_overlay.h"
#include "document/doc/pdf/reader_seams.h"
#include "document/doc/utils/debouncer.h"

#include "lib_base/dependency_registry.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace iw::ui {
class CatalogOverlay;
class MessageDialog;
}

namespace iw::document {

// How the page bar's page-jump dialog differs from the menu's: its own upper bound (the page
// count when none), and a cancel that also empties the field.
struct PageDialogOptions {
    std::optional<int> total;
    bool cancelClears = false;
};

class PDFLogic : public QObject, public Lifecycle {
    Q_OBJECT
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int createDevice READ createDevice NOTIFY createDeviceChanged)
    Q_PROPERTY(bool sortByPage READ sortByPage NOTIFY sortByPageChanged)
    Q_PROPERTY(QString documentPassword READ documentPassword WRITE setDocumentPassword NOTIFY documentPasswordChanged)
    Q_PROPERTY(QImage pageImage READ pageImage NOTIFY pageImageChanged)
    Q_PROPERTY(QImage markImage READ markImage NOTIFY markImageChanged)
    Q_PROPERTY(double originalWidth READ originalWidth NOTIFY layoutChanged)
    Q_PROPERTY(double originalHeight READ originalHeight NOTIFY layoutChanged)
    Q_PROPERTY(double displayWidth READ displayWidth NOTIFY layoutChanged)
    Q_PROPERTY(double displayHeight READ displayHeight NOTIFY layoutChanged)
    Q_PROPERTY(double pageDisplayWidth READ pageDisplayWidth NOTIFY layoutChanged)
    Q_PROPERTY(double pageDisplayHeight READ pageDisplayHeight NOTIFY layoutChanged)
    Q_PROPERTY(double thumbWidth READ thumbWidth NOTIFY layoutChanged)
    Q_PROPERTY(double thumbHeight READ thumbHeight NOTIFY layoutChanged)
    Q_PROPERTY(double scale READ scale NOTIFY viewChanged)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY viewChanged)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY viewChanged)
    Q_PROPERTY(double gestureScale READ gestureScale WRITE setGestureScale NOTIFY viewChanged)

public:
    // Height of the reader screen's title bar, which the page box keeps clear of.
    static constexpr double kTitleBarHeight = 56;
    static constexpr std::chrono::milliseconds kPageTurnDebounce{200};
    static constexpr std::chrono::milliseconds kPanelCloseDelay{50};
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 4.0;

    // Renders a page at a zoom; the engine's render unless a test puts another in between.
    using PageRenderer = std::function<QCoro::Task<QImage>(int page, double zoom)>;

    // Every seam given.
    explicit PDFLogic(ReaderSeams seams, QObject* parent = nullptr);
    ~PDFLogic() override;

    void onInit() override;
    void onReady() override;
    void onClose() override;
    void onStart();
    void onDelete();

    // Set by the screen before onReady; the page is where the reader's dialogs open.
    void setPage(QWidget* page) { page_ = page; }
    QWidget* page() const { return page_; }
    void setPath(const QString& path) { path_ = path; }
    void setLastPageCache(int page) { lastPageCache_ = page; }
    int lastPageCache() const { return lastPageCache_; }

    QCoro::Task<> loadPdf();
    // Loads currentPage; reload renders the loaded page again.
    QCoro::Task<> loadPage(bool reload = false);
    double getZoom();
    void _resize(int height, int width);
    QCoro::Task<> _loadSingleMark(int page);
    void _adjustPage();
    void nextPage();
    void prevPage();
    // The page-jump dialog, shown over the parent; it goes when it closes.
    ui::MessageDialog* showPageDialog(QWidget* parent, PageDialogOptions options = {});
    QCoro::Task<> onCatalogClick(QWidget* context);
    // Closes what the reader shows over its page (the page-jump dialog, the catalogue a panel
    // moved from) and ends a panel's move.
    void navigatorPop();
    // A panel moved the reader: navigatorPop closes its catalogue once 50 ms passed.
    void popCatalogueLater(ui::CatalogOverlay* catalogue);
    void onPageScale(QPointF delta);
    void onPageMove(QPointF delta);
    void onWindowMaximize();
    void onWindowUnmaximize();

    // Highlights, links and text lines.
    QCoro::Task<> loadHighlightinfo();
    void _removeHighlightInfo(QList<HighlightInfo>& list, const HighlightInfo& entry) const;
    void _loadLinks(int page);
    std::set<JumpLink> _getPageJumpLinks(int page);
    void loadAllQuads();

    // What other features of the reader bring.
    QCoro::Task<> loadDigest();
    // The side panels' loaders (the annotations load belongs to its controller): the mark
    // file's keywords, and the outline's entries after 1 s.
    QCoro::Task<> loadKeyword();
    QCoro::Task<> loadToc();
    // What the annotations panel's worker reports, applied in order.
    void appendMarkPage(int page);
    void setLandscape(int page, bool landscape);
    void setPngPath(int page, const QString& path);
    void setFiveStarPngPath(int page, const QString& path);
    void appendFiveStarPages(const QList<int>& pages);
    void showExport(ExportFinished onFinished, QWidget* context);
    // The document has a mark file with at least one non-empty page.
    bool canExportMark() const;
    // Exports the document with its marks into the folder (a free name there), showing the
    // progress dialog over the context; the state below follows the export's messages, and
    // onFinished hears of a file written into the sync folder.
    QCoro::Task<> exportPdf(plugin_note::ExportHandwritingColor color, QList<int> pages, QString folder,
                            plugin_note::ExportHandwritingPages pageChoice, std::optional<QString> password,
                            ExportFinished onFinished, QWidget* context);
    void showProgressDialog(QWidget* context);
    // The progress dialog's state: exportTitle, exportProgress, exportContent, exportFinished,
    // exportCancelled (the cancel flag the export reads).
    const std::shared_ptr<ExportProcessState>& exportState() const { return exportState_; }
    // The file the last export of the process wrote ("" while one runs or after a failure).
    static const QString& lastExportPath();

    const QString& path() const { return path_; }
    const QString& markPath() const { return markPath_; }
    const QString& queryPath() const { return queryPath_; }
    const QString& cacheDir() const { return cacheDir_; }
    PDFProvider& provider() const { return *p_; }
    const NoteData& noteData() const { return noteData_; }
    bool isLoaded() const { return isLoaded_; }
    bool isReady() const { return isReady_; }
    bool hasMark() const { return hasMark_; }
    int chapterCount() const { return chapterCount_; }
    int pageCount() const { return pageCount_; }
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    int loadedPage() const { return loadedPage_; }
    bool isLoading() const { return isLoading_; }
    int createDevice() const { return createDevice_; }
    double deviceWidth() const { return deviceWidth_; }
    double deviceHeight() const { return deviceHeight_; }
    bool sortByPage() const { return sortByPage_; }
    void setSortByPage(bool byPage);
    const QString& documentPassword() const { return documentPassword_; }
    void setDocumentPassword(const QString& password);
    double zoom() const { return zoom_; }
    const QImage& pageImage() const { return pageImage_; }
    const QImage& markImage() const { return markImage_; }
    QSizeF windowSize() const { return windowSize_; }
    double originalWidth() const { return originalWidth_; }
    double originalHeight() const { return originalHeight_; }
    double displayWidth() const { return displayWidth_; }
    double displayHeight() const { return displayHeight_; }
    double pageDisplayWidth() const { return pageDisplayWidth_; }
    double pageDisplayHeight() const { return pageDisplayHeight_; }
    double thumbWidth() const { return thumbWidth_; }
    double thumbHeight() const { return thumbHeight_; }
    double scale() const { return scale_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    double gestureScale() const { return gestureScale_; }
    void setGestureScale(double value);
    bool isJumping() const { return isJumping_; }
    void setIsJumping(bool value) { isJumping_ = value; }
    // The pointer is over text: panning stops.
    void setIsOverText(bool value) { isOverText_ = value; }
    const QString& pageInput() const { return pageInput_; }

    const std::map<int, bool>& landscapeMap() const { return landscapeMap_; }
    const QMap<int, QString>& pngPathsMap() const { return pngPathsMap_; }
    const QMap<int, QString>& pngPathsFiveStarMap() const { return pngPathsFiveStarMap_; }
    const QList<int>& markPages() const { return markPages_; }
    const QList<int>& fiveStarPages() const { return fiveStarPages_; }
    const std::map<int, std::set<JumpLink>>& jumpLinksByPage() const { return jumpLinksByPage_; }
    const QList<JRect>& textLineRects() const { return textLineRects_; }
    const PageOverlay& overlay() const { return overlay_; }
    void setOverlay(const PageOverlay& overlay);

    // Pointer input of the page area, in page-area coordinates (below the title bar).
    void setHoverPoint(QPointF point) { hover_ = point; }
    void setPointerDownPoint(QPointF point) { pointerDown_ = point; }
    void setPointerPoint(QPointF point) { pointer_ = point; }
    QPointF hoverPoint() const { return hover_; }
    QPointF pointerDownPoint() const { return pointerDown_; }
    QPointF pointerPoint() const { return pointer_; }
    bool isOverText() const { return isOverText_; }
    // Whether the point lies on a line of the page's structured text.
    bool isStructText(QPointF point) const;
    // Selects the text between the pointer-down and the pointer point; the menu when asked.
    QCoro::Task<> selectText(bool showMenu);
    // A tap on the page area at the pointer point: the excerpt or link under it.
    void handleTapUp();
    const ExcerptMarks& excerptMarks() const { return *seams_.excerptMarks; }

    // Test seam.
    void setPageRenderer(PageRenderer renderer) { renderer_ = std::move(renderer); }

signals:
    void pageCountChanged();
    void currentPageChanged();
    void isLoadingChanged();
    void createDeviceChanged();
    void sortByPageChanged();
    void documentPasswordChanged();
    void pageImageChanged();
    void markImageChanged();
    void layoutChanged();
    void viewChanged();
    void overlayChanged();
    // markPages, fiveStarPages, landscapeMap or the picture maps changed.
    void panelsChanged();
    // The reader screen is to close (a damaged document, a refused password).
    void closeRequested();

private:
    void applyExportProgress(int percent, const QString& path, plugin_note::ExportDialogType kind, int pageNum,
                             const ExportFinished& onFinished);

    std::shared_ptr<ExportProcessState> exportState_ = std::make_shared<ExportProcessState>();
    QCoro::Task<> open();
    QCoro::Task<> renderCurrentPage();
    void showDamaged();
    void recordRecent(int page);
    void resetView();
    void setPageImage(const QImage& image);
    void setMarkImage(const QImage& image);
    void setIsLoading(bool value);
    void setPageCount(int value);
    void setDeviceSize(double width, double height);
    void watchWindow();
    void confirmPageInput(const QString& text, int total);

    ReaderSeams seams_;
    PDFProvider* p_ = nullptr;
    NoteData noteData_;
    Debouncer debouncer_;
    PageRenderer renderer_;
    QList<QMetaObject::Connection> windowListeners_;
    QPointer<ui::MessageDialog> pageDialog_;
    QPointer<ui::CatalogOverlay> catalogue_;
    QPointer<QWidget> page_;

    QString path_;
    int lastPageCache_ = 0;
    QString queryPath_;
    QString markPath_;
    QString cacheDir_;
    bool isLoaded_ = false;
    bool isReady_ = false;
    QString documentPassword_;
    int chapterCount_ = 0;
    int pageCount_ = 0;
    int currentPage_ = 0;
    int loadedPage_ = -1;
    bool isLoading_ = false;
    bool hasMark_ = false;
    int createDevice_ = kKestrelDevice;
    double deviceWidth_ = DeviceSize::kestrelWidth;
    double deviceHeight_ = DeviceSize::kestrelHeight;
    bool sortByPage_ = true;
    pdf_engine::OriginalSize originalSize_{};
    double originalWidth_ = DeviceSize::kestrelWidth;
    double originalHeight_ = DeviceSize::kestrelHeight;
    double zoom_ = 1.0;
    std::map<int, bool> landscapeMap_;
    QImage pageImage_;
    QImage markImage_;
    QSizeF windowSize_;
    double displayWidth_ = DeviceSize::kestrelWidth;
    double displayHeight_ = DeviceSize::kestrelHeight;
    double pageDisplayWidth_ = DeviceSize::kestrelWidth;
    double pageDisplayHeight_ = DeviceSize::kestrelHeight;
    double thumbWidth_ = 240;
    double thumbHeight_ = 320;
    double scale_ = 1.0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    double gestureScale_ = 1.0;
    bool isJumping_ = false;
    bool isOverText_ = false;
    QPointF hover_;
    QPointF pointerDown_;
    QPointF pointer_;
    QString pageInput_;

    QMap<int, QString> pngPathsMap_;          // mark page (from 1) to its picture
    QMap<int, QString> pngPathsFiveStarMap_;  // filled by the annotations panel
    QList<int> markPages_;
    QList<int> fiveStarPages_;
    std::map<int, std::set<JumpLink>> jumpLinksByPage_;
    QList<JRect> textLineRects_;
    // The excerpt marks and the selection of the current page: filled by the excerpt and
    // selection features.
    PageOverlay overlay_;
    std::set<TocInfo> tocSeen_;  // contents records listed
};

}  // namespace iw::document
