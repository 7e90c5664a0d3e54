/*
 * Draws the round shutter button and the lines that divide the preview into thirds. Mouse events
 * set the button's scale and its painting reads it; the tap callback runs on the press, not on the
 * release.
 */
#include "knowledge_base/module/take_photo/take_photo_button.h"

#include "lib_base/ui/ui_theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace iw::knowledge_base {

TakePhotoButton::TakePhotoButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
}

void TakePhotoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    // The origin was moved to the middle first, so the button shrinks about its centre while the
    // widget's own size, and with it the layout, stays as it is.
    painter.scale(scale_, scale_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 168));
    painter.drawEllipse(QPointF(0, 0), diameter / 2.0, diameter / 2.0);
    painter.setBrush(ui::uiTheme().primary);
    painter.drawEllipse(QPointF(0, 0), 28, 28);
}

void TakePhotoButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setScale(pressedScale);
    if (onTap_) onTap_();
}

void TakePhotoButton::mouseReleaseEvent(QMouseEvent*) { setScale(1.0); }

// Release and leave both restore full size; doing it twice only repaints.
void TakePhotoButton::leaveEvent(QEvent*) { setScale(1.0); }

void TakePhotoButton::setScale(double scale) {
    scale_ = scale;
    update();
}

// The grid can cover the view without taking the clicks meant for widgets under it.
GridLines::GridLines(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void GridLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 255, 255, 128), 1));
    for (int third = 1; third <= 2; ++third) {
        // Dividing by 3.0 keeps fractions: a width of 400 gives lines at 133.3 and 266.7.
        const double x = width() * third / 3.0, y = height() * third / 3.0;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

}  // namespace iw::knowledge_base
