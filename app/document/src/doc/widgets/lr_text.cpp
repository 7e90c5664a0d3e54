/*
 * Shows two texts side by side in which the right one keeps its full width and the left one is cut
 * with an ellipsis to fit what remains.
 */
#include "document/doc/widgets/lr_text.h"

#include <QHBoxLayout>

namespace iw::document {

LeftRightText::LeftRightText(QString left, QString right, QWidget* parent)
    : QWidget(parent), leftText_(std::move(left)), left_(new QLabel), right_(new QLabel(QStringLiteral(" ") + right)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    left_->setObjectName(QStringLiteral("leftText"));
    right_->setObjectName(QStringLiteral("rightText"));
    left_->setMinimumWidth(0);
    // Ignored keeps the left text's own width out of the layout, so a long text cannot force the
    // row wider.
    left_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    right_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(left_, 1);
    row->addWidget(right_, 0);
    fit();
}

void LeftRightText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

// Elides from the stored full text, not from the label, so widening brings the characters back. At
// width 200 with a right hint of 60, the left gets 140.
void LeftRightText::fit() {
    const int room = std::max(0, width() - right_->sizeHint().width());
    left_->setText(left_->fontMetrics().elidedText(leftText_, Qt::ElideRight, room));
}

}  // namespace iw::document
