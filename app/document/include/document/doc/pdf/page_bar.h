#pragma once
// The PDF reader's page bar: the lib_base bar turning the registry's PDFLogic; a tap on the text
// opens the controller's page-jump dialog bounded by the bar's total, whose cancel also empties
// the field.

#include "lib_base/ui/page_bar.h"

namespace iw::ui {
class MessageDialog;
}

namespace iw::document::pdf {

class PageBar : public ui::PageBar {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent);

    int total() const { return total_; }
    void setPages(int current, int total);
    // The page-jump dialog over the bar's window.
    ui::MessageDialog* openPageEntry();

private:
    int total_ = 0;
};

}  // namespace iw::document::pdf
