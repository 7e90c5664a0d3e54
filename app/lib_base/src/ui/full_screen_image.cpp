/*
 * Shows a picture over a dimmed backdrop covering the parent's window, fading in on each show. The
 * wheel changes scale_ and dragging changes pan_, and paintEvent works out the picture's rectangle
 * from both. A press and release without a drag closes the dialog as accepted.
 */
#include "lib_base/ui/full_screen_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace iw::ui {
namespace {

// A press that moves further than this is a pan, not the click that closes.
constexpr double kClickSlop = 6.0;

}  // namespace

FullScreenImage::FullScreenImage(const QString& path, QWidget* parent, double backdropOpacity)
    : QDialog(parent), picture_(path), backdropOpacity_(backdropOpacity) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent) setGeometry(parent->window()->geometry());
}

void FullScreenImage::setScale(double scale) { scale_ = std::clamp(scale, kMinScale, kMaxScale); update(); }

void FullScreenImage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowOpacity(0.0);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FullScreenImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(backdropOpacity_)));
    if (picture_.isNull()) return;
    // A 2000 by 1000 picture in a 1000 by 800 window is fitted to 1000 by 500; at scale 2 it
    // measures 2000 by 1000 and starts at (-500, -100) before the pan is added.
    const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * scale_;
    const QRectF target(QPointF(width() - fitted.width(), height() - fitted.height()) / 2 + pan_, fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Transparent parts of the picture show white instead of the backdrop.
    painter.fillRect(target, Qt::white);
    painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
}

void FullScreenImage::wheelEvent(QWheelEvent* event) {
    // A power makes the zoom proportional: a notch of 120 enlarges about 1.2 times, and the same
    // turn back undoes it unless a limit was hit.
    setScale(scale_ * std::pow(1.0015, event->angleDelta().y()));
    event->accept();
}

void FullScreenImage::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position();
    panAtPress_ = pan_;
    dragged_ = false;
}

void FullScreenImage::mouseMoveEvent(QMouseEvent* event) {
    const QPointF moved = event->position() - pressAt_;
    // Stays set until the next press, so dragging back to the start does not count as a click.
    if (moved.manhattanLength() > kClickSlop) dragged_ = true;
    if (dragged_) {
        pan_ = panAtPress_ + moved;
        update();
    }
}

void FullScreenImage::mouseReleaseEvent(QMouseEvent*) {
    if (!dragged_) accept();
}

}  // namespace iw::ui
