/*
 * Builds a fixed-height bar whose bold title takes the spare width, which pushes actions added
 * later to the far end.
 */
#include "pages/page_bar.h"

namespace iw::file_explorer {

PageBar::PageBar(const QString& title, QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), title_(new QLabel(title, this)) {
    setFixedHeight(kHeight);
    layout_->setContentsMargins(16, 0, 16, 0);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    title_->setFont(bold);
    layout_->addWidget(title_, 1);
}

}  // namespace iw::file_explorer
