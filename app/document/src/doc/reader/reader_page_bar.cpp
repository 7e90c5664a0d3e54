/*
 * Page bar whose arrows turn pages through a PagedReaderLogic and whose text opens the page entry
 * dialog; the callbacks hold the logic by reference, so it must outlive the bar.
 */
#include "document/doc/reader/reader_page_bar.h"

#include "document/doc/reader/page_entry_dialog.h"
#include "document/doc/reader/paged_reader_logic.h"

namespace iw::document {
namespace {

QString arrow(const char* name) { return QStringLiteral(":/document/assets/icons/%1.svg").arg(QLatin1String(name)); }

}  // namespace

ReaderPageBar::ReaderPageBar(PagedReaderLogic& logic, QWidget* parent)
    : ui::PageBar({.previousIcon = arrow("ic_arrow_left"),
                   .nextIcon = arrow("ic_arrow_right"),
                   .onPrevious = [&logic] { logic.prevPage(); },
                   .onNext = [&logic] { logic.nextPage(); },
                   .onTextTap = [this] { openPageEntry(); }},
                  parent),
      logic_(logic) {}

// Keeps the total as well as passing it on, because openPageEntry() hands it to the dialog.
void ReaderPageBar::setPages(int current, int total) {
    current_ = current;
    total_ = total;
    ui::PageBar::setPages(current, total);
}

// Returns null without opening a dialog when the logic is inert.
PageEntryDialog* ReaderPageBar::openPageEntry() {
    if (logic_.isInert()) return nullptr;
    return showPageEntryDialog(logic_, total_, window());
}

}  // namespace iw::document
