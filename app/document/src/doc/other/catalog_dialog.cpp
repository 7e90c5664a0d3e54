/*
 * Builds the catalogue panel for the "other" reader from the registered OtherLogic and its three
 * mark controllers, and shows it over a given widget. The constructor looks the reader up, so its
 * registration has to come first.
 */
#include "document/doc/other/catalog_dialog.h"

#include "document/doc/other/controller/other_mark_controllers.h"
#include "document/doc/other/other_logic.h"

namespace iw::document::other {

WindowsCatalogDialog::WindowsCatalogDialog(QWidget* parent)
    : ReaderCatalogPanel(panelHostOf(DependencyRegistry::instance().find<OtherLogic>(), ReaderKind::other),
                         OtherMarkTocController::get(), OtherMarkKeywordController::get(), ownKeywordOrder(),
                         OtherMarkAnnotationController::get(), parent) {}

QCoro::Task<> CatalogDialog::show(QWidget* context) {
    return showReaderCatalog(context, [](QWidget* overlay) { return new WindowsCatalogDialog(overlay); });
}

}  // namespace iw::document::other
