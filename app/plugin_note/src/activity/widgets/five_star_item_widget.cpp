/*
 * Draws one clickable page thumbnail with a border and the page number below it. The constructor
 * fixes the cell height and stores the entity and callback. paintEvent works out the whole layout
 * from the current size, and mouseReleaseEvent hands a left click to the callback.
 */
#include "plugin_note/activity/widgets/five_star_item_widget.h"

#include <plugin_note/domain/entities/page_orien_entity.h>
#include <plugin_note/external/file_image_ext.h>

#include "lib_base/translation.h"

#include <QMouseEvent>
#include <QPainter>

namespace iw::plugin_note {
namespace {

constexpr int textGap = 8;
constexpr int textHeight = 24;

}  // namespace

QSize FiveStarItemWidget::thumbnailBox(int orientation) {
    return note::isLandscapeOrien(orientation) ? QSize(133, 100) : QSize(100, 133);
}

FiveStarItemWidget::FiveStarItemWidget(note::FiveStarEntity star, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), star_(std::move(star)), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(cellHeight);
    setMaximumWidth(200);
}

void FiveStarItemWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize box = thumbnailBox(star_.orien);
    // Centres picture, gap and text as one block: 133 + 8 + 24 = 165 pixels for portrait, 132 for
    // landscape.
    const int top = (height() - box.height() - textGap - textHeight) / 2;
    const QRect frame(QPoint((width() - box.width()) / 2, top), box);
    const QImage image = note::FileImageExt(star_.iconPath, star_.pngMD5).image();
    // A null image still leaves the border and page number, so the cell keeps its shape.
    if (!image.isNull()) painter.drawImage(frame, image);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen paints one column and row beyond the rectangle's size, so the shrunken
    // rectangle keeps the border inside the frame.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect text(0, frame.bottom() + textGap, width(), textHeight);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, iw::tr(QStringLiteral("txt_page_num")) + QString::number(star_.page));
}

void FiveStarItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press even when the pointer has left it;
    // the contains test lets a user drag off to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

}  // namespace iw::plugin_note
