/*
 * Builds the PDF reader's catalogue panel from the registered PDFLogic and the PDF mark
 * controllers, and shows it over a given widget. Its keyword order is read from and written to the
 * reader.
 */
#include "document/doc/pdf/dialog/catalog_dialog.h"

#include "document/doc/pdf/controller/pdf_mark_controllers.h"
#include "document/doc/pdf/pdf_logic.h"

#include "shared_prefs/shared_preferences.h"

namespace iw::document::pdf {
namespace {

// Both functions share ownership of the reader, so it lives as long as they do. A new order is
// also saved in the preferences, as the number 1 or 0.
KeywordFragment::Order readerOrder(std::shared_ptr<PDFLogic> logic) {
    return {.get = [logic] { return logic->sortByPage(); },
            .set = [logic](bool byPage) {
                logic->setSortByPage(byPage);
                prefs::sharedPreferences().setDouble(QStringLiteral("sortByPage"), byPage ? 1 : 0);
            }};
}

}  // namespace

WindowsCatalogDialog::WindowsCatalogDialog(QWidget* parent)
    : ReaderCatalogPanel(panelHostOf(DependencyRegistry::instance().find<PDFLogic>()), PDFMarkTocController::get(),
                         PDFMarkKeywordController::get(), readerOrder(DependencyRegistry::instance().find<PDFLogic>()),
                         PDFMarkAnnotationController::get(), parent) {}

QCoro::Task<> CatalogDialog::show(PDFLogic&, QWidget* context) {
    return showReaderCatalog(context, [](QWidget* overlay) { return new WindowsCatalogDialog(overlay); });
}

}  // namespace iw::document::pdf
