/*
 * Connects the shared page bar widget to the PDF reader: the arrows turn pages and a tap on the
 * text opens the page entry dialog.
 */
#include "document/doc/pdf/page_bar.h"

#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/dependency_registry.h"

namespace iw::document::pdf {
namespace {

QString arrow(const char* name) { return QStringLiteral(":/document/assets/icons/%1.svg").arg(QLatin1String(name)); }

// Looked up anew on each use, so the bar keeps no pointer to a reader. A PDFLogic must be
// registered by then.
PDFLogic& reader() { return *DependencyRegistry::instance().find<PDFLogic>(); }

}  // namespace

PageBar::PageBar(QWidget* parent)
    : ui::PageBar({.previousIcon = arrow("ic_arrow_left"),
                   .nextIcon = arrow("ic_arrow_right"),
                   .onPrevious = [] { reader().prevPage(); },
                   .onNext = [] { reader().nextPage(); },
                   .onTextTap = [this] { openPageEntry(); }},
                  parent) {}

void PageBar::setPages(int current, int total) {
    // Kept for openPageEntry(), which hands it to the dialog.
    total_ = total;
    ui::PageBar::setPages(current, total);
}

ui::MessageDialog* PageBar::openPageEntry() {
    return reader().showPageDialog(window(), {.total = total_, .cancelClears = true});
}

}  // namespace iw::document::pdf
