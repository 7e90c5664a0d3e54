#pragma once
// The page bar of the EPUB and the CBZ and XPS readers over the lib_base bar: current/total,
// the arrows turning the reader, a tap on the text opening the page-entry dialog (not while the
// reader is inert). Each reader's own bar finds its controller in the registry.

#include "lib_base/ui/page_bar.h"

#include <QPointer>

namespace iw::document {

class PageEntryDialog;
class PagedReaderLogic;

class ReaderPageBar : public ui::PageBar {
    Q_OBJECT
public:
    ReaderPageBar(PagedReaderLogic& logic, QWidget* parent);

    int current() const { return current_; }
    int total() const { return total_; }
    void setPages(int current, int total);
    // The page-entry dialog, over the bar's window.
    PageEntryDialog* openPageEntry();

private:
    PagedReaderLogic& logic_;
    int current_ = 0;
    int total_ = 0;
};

}  // namespace iw::document
