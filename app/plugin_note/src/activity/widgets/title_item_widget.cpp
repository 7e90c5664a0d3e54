/*
 * Shows a title's picture on the left and its page number on the right, and reports a left click
 * through a callback. The picture's size is settled once in the constructor from the stored
 * dimensions, not from the loaded file.
 */
#include "plugin_note/activity/widgets/title_item_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace iw::plugin_note {
namespace {

constexpr double maxShownWidth = 250;
constexpr double maxShownHeight = 80;

}  // namespace

QSize TitleItemWidget::shownSize(int width, int height) {
    if (width <= maxShownWidth && height <= maxShownHeight) return QSize(width, height);
    // The smaller factor satisfies both limits and keeps the proportions: 500 x 100 gives min(0.5,
    // 0.8) and so 250 x 50. Smaller pictures were returned above and are not enlarged.
    const double s = std::min(maxShownWidth / width, maxShownHeight / height);
    return QSize(qRound(width * s), qRound(height * s));
}

TitleItemWidget::TitleItemWidget(note::TitleEntity title, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    const QSize shown = shownSize(title_.width, title_.height).boundedTo(QSize(250, 250));
    picture_ = new QLabel(this);
    picture_->setFixedSize(shown);
    // Stretches the pixmap to the fixed label size; if the file cannot be loaded, the label stays
    // blank but holds its space.
    picture_->setScaledContents(true);
    picture_->setPixmap(QPixmap(title_.pngPath));
    auto* page = new QLabel(QString::number(title_.page), this);
    page->setObjectName(QStringLiteral("titlePage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(picture_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(page, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void TitleItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

}  // namespace iw::plugin_note
