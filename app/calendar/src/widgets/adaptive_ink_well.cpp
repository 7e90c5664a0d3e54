/*
 * Wraps a child widget so that the whole area reacts to left clicks, and paints a rounded
 * highlight behind the child. A tap fires on release, a double tap on the second press. Qt
 * delivers a double click as press, release, double click, release, so the first release still
 * taps and afterDoubleClick_ mutes the last one. Hover and focus changes ask for a repaint, and
 * paintEvent then decides by highlighted().
 */
#include "calendar/widgets/adaptive_ink_well.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace iw::calendar {

AdaptiveInkWell::AdaptiveInkWell(QWidget* child, Action onTap, Action onSecondaryTap, Action onDoubleTap, int radius,
                                 QWidget* parent)
    : QWidget(parent),
      child_(child),
      onTap_(std::move(onTap)),
      onSecondaryTap_(std::move(onSecondaryTap)),
      onDoubleTap_(std::move(onDoubleTap)),
      radius_(radius) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // The well becomes the child's parent and so deletes it; child must not be null.
    child_->setParent(this);
    // The child shows; the well takes the clicks.
    child_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AdaptiveInkWell::resizeEvent(QResizeEvent*) { child_->setGeometry(rect()); }

void AdaptiveInkWell::paintEvent(QPaintEvent*) {
    if (!highlighted()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(shape, kHighlight);
}

void AdaptiveInkWell::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps the press here, and the release follows it; an ignored press goes on to the
    // parent.
    if (event->button() == Qt::LeftButton) event->accept();
    else event->ignore();
}

void AdaptiveInkWell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // The release of a double click's second press is not a tap of its own.
    const bool second = std::exchange(afterDoubleClick_, false);
    // Letting go outside the well cancels the tap.
    if (!second && rect().contains(event->position().toPoint()) && onTap_) onTap_(event->modifiers());
    event->accept();
}

void AdaptiveInkWell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // Set even without a double-tap action, so the last release is not taken for a second tap.
    afterDoubleClick_ = true;
    if (onDoubleTap_) onDoubleTap_(event->modifiers());
    event->accept();
}

void AdaptiveInkWell::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void AdaptiveInkWell::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void AdaptiveInkWell::focusInEvent(QFocusEvent*) { update(); }
void AdaptiveInkWell::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace iw::calendar
