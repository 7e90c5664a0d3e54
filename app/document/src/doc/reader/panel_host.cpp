/*
 * Gives the catalogue panels one interface, PanelHost, over two kinds of reader logic, so that a
 * panel need not know which one it drives. The panelHostOf() overloads pick the adapter by the
 * type of logic passed in. Each adapter shares ownership of its logic and forwards calls to it.
 */
#include "document/doc/reader/panel_host.h"

#include "document/doc/pdf/pdf_logic.h"
#include "document/doc/reader/paged_reader_logic.h"

#include "lib_base/ui/catalog_panel.h"

namespace iw::document {
namespace {

class PdfHost final : public PanelHost {
public:
    explicit PdfHost(std::shared_ptr<PDFLogic> logic) : logic_(std::move(logic)) {}
    ReaderKind kind() const override { return ReaderKind::pdf; }
    int currentPage() const override { return logic_->currentPage(); }
    // The page is set before the load starts, and the returned task ends with the load, so a
    // caller can await the move.
    QCoro::Task<> moveTo(int page) override {
        logic_->setCurrentPage(page);
        return logic_->loadPage();
    }
    QList<int> pages(bool fiveStar) const override { return fiveStar ? logic_->fiveStarPages() : logic_->markPages(); }
    QMap<int, QString> paths(bool fiveStar) const override {
        return fiveStar ? logic_->pngPathsFiveStarMap() : logic_->pngPathsMap();
    }
    QSizeF thumbSize() const override { return {logic_->thumbWidth(), logic_->thumbHeight()}; }
    // The pointer is lent for connecting to signals; the shared pointer keeps ownership.
    QObject* reader() const override { return logic_.get(); }
    bool isJumping() const override { return logic_->isJumping(); }
    void setIsJumping(bool value) override { logic_->setIsJumping(value); }
    void closeCatalogue(ui::CatalogOverlay* catalogue) override { logic_->popCatalogueLater(catalogue); }

private:
    std::shared_ptr<PDFLogic> logic_;
};

// Serves the readers built on PagedReaderLogic, told apart by the kind given at construction. It
// does not override the jumping flag or closeCatalogue(), so the base class versions apply.
class PagedHost final : public PanelHost {
public:
    PagedHost(std::shared_ptr<PagedReaderLogic> logic, ReaderKind kind) : logic_(std::move(logic)), kind_(kind) {}
    ReaderKind kind() const override { return kind_; }
    int currentPage() const override { return logic_->currentPage(); }
    QCoro::Task<> moveTo(int page) override {
        logic_->setCurrentPage(page);
        return logic_->loadPage();
    }
    QList<int> pages(bool fiveStar) const override { return fiveStar ? logic_->fiveStarPages() : logic_->markPages(); }
    QMap<int, QString> paths(bool fiveStar) const override {
        return fiveStar ? logic_->pngPathsFiveStarMap() : logic_->pngPathsMap();
    }
    QSizeF thumbSize() const override { return {logic_->thumbWidth(), logic_->thumbHeight()}; }
    QObject* reader() const override { return logic_.get(); }

private:
    std::shared_ptr<PagedReaderLogic> logic_;
    ReaderKind kind_;
};

}  // namespace

// Closes at once and without a result; PdfHost overrides this to let its logic do the closing.
void PanelHost::closeCatalogue(ui::CatalogOverlay* catalogue) { catalogue->closeWith(std::nullopt); }

std::shared_ptr<PanelHost> panelHostOf(std::shared_ptr<PDFLogic> logic) { return std::make_shared<PdfHost>(std::move(logic)); }

std::shared_ptr<PanelHost> panelHostOf(std::shared_ptr<PagedReaderLogic> logic, ReaderKind kind) {
    return std::make_shared<PagedHost>(std::move(logic), kind);
}

}  // namespace iw::document
