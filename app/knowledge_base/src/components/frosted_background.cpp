/*
 * Wraps a child widget in a rounded panel that shows, behind the child, the matching part of an
 * already blurred picture. The picture and the widget it covers come through setBackdrop; until
 * then the panel paints no background.
 */
#include "knowledge_base/components/frosted_background.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace iw::knowledge_base {

FrostedBackground::FrostedBackground(double radius, QWidget* child, QWidget* parent) : QWidget(parent), child_(child), radius_(radius) {
    setObjectName(QStringLiteral("frostedBackground"));
    child_->setParent(this);
    child_->move(0, 0);
    resize(child_->size());
    // Setting a parent hides a widget, so the child has to be shown again.
    child_->show();
}

void FrostedBackground::setBackdrop(const QImage& blurred, QWidget* covers) {
    backdrop_ = blurred;
    covers_ = covers;
    update();
}

void FrostedBackground::paintEvent(QPaintEvent*) {
    if (backdrop_.isNull() || !covers_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(rounded);
    // The part of the blurred picture that lies behind the panel.
    const QPoint origin = mapTo(covers_.data(), QPoint(0, 0));
    // Picture pixels per widget unit, as the picture may be smaller than what it covers: 400
    // pixels over a width of 800 give 0.5, so a panel at x 100, 200 wide, reads 100 pixels from
    // 50.
    const QSizeF perPixel(static_cast<double>(backdrop_.width()) / covers_->width(), static_cast<double>(backdrop_.height()) / covers_->height());
    const QRectF behind(origin.x() * perPixel.width(), origin.y() * perPixel.height(), width() * perPixel.width(), height() * perPixel.height());
    painter.drawImage(QRectF(rect()), backdrop_, behind);
}

// The child follows the panel's size; its corners are cut to the panel's radius.
void FrostedBackground::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    child_->resize(event->size());
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), radius_, radius_);
    // The clip in paintEvent rounds only the panel's own drawing; the mask cuts the child too.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

}  // namespace iw::knowledge_base
