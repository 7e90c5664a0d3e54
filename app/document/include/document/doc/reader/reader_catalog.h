#pragma once
// The readers' catalogue on the catalogues' frame: a panel 450 wide (at most) at the window's
// right, 48 below its top, with three tabs (contents, keywords, annotations) over the reader's
// side-panel views. Each reader builds it with its own controllers.

#include "document/doc/reader/panel_views.h"

#include "lib_base/ui/catalog_panel.h"

namespace iw::document {

class ReaderCatalogPanel : public ui::CatalogPanel {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 450;

    ReaderCatalogPanel(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkTocController> toc,
                       std::shared_ptr<MarkKeywordController> keywords, KeywordFragment::Order order,
                       std::shared_ptr<MarkAnnotationController> annotations, QWidget* parent);

    TocFragment* toc() const { return toc_; }
    KeywordFragment* keywords() const { return keywords_; }
    AnnotationFragment* annotations() const { return annotations_; }

private:
    TocFragment* toc_;
    KeywordFragment* keywords_;
    AnnotationFragment* annotations_;
};

// Shows the catalogue over the context's window, modal, and completes when it closes.
QCoro::Task<> showReaderCatalog(QWidget* context, std::function<QWidget*(QWidget* overlay)> makePanel);

// The order of the EPUB and CBZ/XPS keyword panels: the view's own, page order at every build.
KeywordFragment::Order ownKeywordOrder();

}  // namespace iw::document
