/*
 * Builds the rounded bar with a previous button, the page numbers and a next button; the clicks go
 * to the two callbacks given to the constructor.
 */
#include "plugin_note/activity/pages/page_bar.h"

#include "activity/pages/icon_button.h"

#include <QHBoxLayout>

namespace iw::plugin_note {

PageBar::PageBar(std::function<void()> previous, std::function<void()> next, QWidget* parent)
    : QWidget(parent), label_(new QLabel) {
    setObjectName(QStringLiteral("pageBar"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object, so the frame is not passed on to the label and buttons.
    setStyleSheet(QStringLiteral("QWidget#pageBar { background: white; border: 1px solid #C5C5C5; border-radius: 7px; }"));
    setFixedHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_->setObjectName(QStringLiteral("pageBarText"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("color: #868686; font-size: 16px; border: none;"));
    row->addWidget(iconButton(QStringLiteral("ic_arrow_left"), QSize(32, 32), QSize(16, 16), std::move(previous)));
    row->addWidget(label_);
    row->addWidget(iconButton(QStringLiteral("ic_arrow_right"), QSize(32, 32), QSize(16, 16), std::move(next)));
}

void PageBar::setPages(int current, int total) {
    label_->setText(QStringLiteral("%1/%2").arg(current).arg(total));
    // The text's width changes with the digits, so the bar is resized at once; it does not move
    // itself.
    adjustSize();
}

}  // namespace iw::plugin_note
