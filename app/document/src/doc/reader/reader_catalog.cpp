/*
 * Builds the reader's side panel with contents, keywords and annotations tabs, and shows it over
 * the window that a given widget belongs to. The three fragments share one PanelHost and each gets
 * its own controller. A null context shows nothing.
 */
#include "document/doc/reader/reader_catalog.h"

namespace iw::document {
namespace {

QStringList catalogIcons() {
    QStringList icons;
    for (const char* name : {"ic_contents", "ic_keyword", "ic_annotations"})
        icons << QStringLiteral(":/document/assets/icons/%1.svg").arg(QLatin1String(name));
    return icons;
}

}  // namespace

ReaderCatalogPanel::ReaderCatalogPanel(std::shared_ptr<PanelHost> host, std::shared_ptr<MarkTocController> toc,
                                       std::shared_ptr<MarkKeywordController> keywords, KeywordFragment::Order order,
                                       std::shared_ptr<MarkAnnotationController> annotations, QWidget* parent)
    : ui::CatalogPanel(catalogIcons(), parent),
      toc_(new TocFragment(host, std::move(toc), this)),
      keywords_(new KeywordFragment(host, std::move(keywords), std::move(order), this)),
      annotations_(new AnnotationFragment(host, std::move(annotations), this)) {
    setObjectName(QStringLiteral("WindowsCatalogDialog"));
    // Added in the order of the names in catalogIcons(), so a tab moved here needs its icon moved
    // there.
    addTab(toc_);
    addTab(keywords_);
    addTab(annotations_);
}

QCoro::Task<> showReaderCatalog(QWidget* context, std::function<QWidget*(QWidget* overlay)> makePanel) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) co_return;
    co_await ui::catalogClosed(new ui::CatalogOverlay(window, ReaderCatalogPanel::kPanelWidth, makePanel));
}

// Both lambdas hold the same bool, so get returns what set last stored; each call makes a new one
// that starts as true.
KeywordFragment::Order ownKeywordOrder() {
    auto byPage = std::make_shared<bool>(true);
    return {.get = [byPage] { return *byPage; }, .set = [byPage](bool value) { *byPage = value; }};
}

}  // namespace iw::document
