#pragma once
// What the side-panel views need of their reader, over the PDF reader and the paged readers
// alike: the current page and a move to a page (currentPage set, loadPage awaited), the
// annotated pages and their pictures, the thumbnail size, the reader's change signals, the
// PDF reader's guard against a second move while one runs, and how a move closes the catalogue.

#include <QList>
#include <QMap>
#include <QObject>
#include <QSizeF>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::ui {
class CatalogOverlay;
}

namespace iw::document {

class PDFLogic;
class PagedReaderLogic;

enum class ReaderKind { pdf, epub, other };

class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual ReaderKind kind() const = 0;
    virtual int currentPage() const = 0;
    virtual QCoro::Task<> moveTo(int page) = 0;
    // The annotated pages (from 1) and their pictures: all, or the five-star ones.
    virtual QList<int> pages(bool fiveStar) const = 0;
    virtual QMap<int, QString> paths(bool fiveStar) const = 0;
    virtual QSizeF thumbSize() const = 0;
    // The reader itself: its panelsChanged and currentPageChanged rebuild the views.
    virtual QObject* reader() const = 0;
    // PDF: a move runs under isJumping; the others have no guard.
    virtual bool isJumping() const { return false; }
    virtual void setIsJumping(bool) {}
    // Closes the catalogue after a move: at once, or (PDF) through the reader's navigatorPop
    // 50 ms later, which also ends the move's isJumping.
    virtual void closeCatalogue(ui::CatalogOverlay* catalogue);
};

std::shared_ptr<PanelHost> panelHostOf(std::shared_ptr<PDFLogic> logic);
std::shared_ptr<PanelHost> panelHostOf(std::shared_ptr<PagedReaderLogic> logic, ReaderKind kind);

}  // namespace iw::document
