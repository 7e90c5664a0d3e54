/*
 * Builds the EPUB reader's catalogue panel from the registered EPubLogic and the three EPUB mark
 * controllers, and shows it over a given widget. The constructor looks the reader up, so its
 * registration has to come first.
 */
#include "document/doc/epub/catalog_dialog.h"

#include "document/doc/epub/controller/epub_mark_controllers.h"
#include "document/doc/epub/epub_logic.h"

namespace iw::document::epub {

WindowsCatalogDialog::WindowsCatalogDialog(QWidget* parent)
    : ReaderCatalogPanel(panelHostOf(DependencyRegistry::instance().find<EPubLogic>(), ReaderKind::epub),
                         EPUBMarkTocController::get(), EPUBMarkKeywordController::get(), ownKeywordOrder(),
                         EPUBMarkAnnotationController::get(), parent) {}

QCoro::Task<> CatalogDialog::show(QWidget* context) {
    return showReaderCatalog(context, [](QWidget* overlay) { return new WindowsCatalogDialog(overlay); });
}

}  // namespace iw::document::epub
