#include "calendar/app/widgets/date_wheel.h"

#include "calendar/app/theme/todo_look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace iw::calendar {
namespace {

constexpr int kWheelHeight = 100;
constexpr double kDiameterRatio = 2.0;
constexpr double kPerspective = 0.003;
constexpr double kOffCentreOpacity = 0.8;
constexpr int kArrowDistance = 20;
const QColor kFrameLine = QColor::fromRgba(0xFFD9D9D9);

}  // namespace

DateScrollController::DateScrollController(int startItem, int itemCount)
    : itemCount_(itemCount), offset_(startItem * kItemExtent), lastOffset_(startItem == 0 ? 0 : -1) {}

int DateScrollController::item() const { return std::clamp(static_cast<int>(std::lround(offset_ / kItemExtent)), 0, itemCount_ - 1); }

void DateScrollController::userScroll(bool towardsEnd) {
    // Without a recorded step the wheel rests on its start item, so the step goes from there: a
    // back-off from where a short drag left the wheel would send it the wrong way.
    const int from = lastOffset_ >= 0 ? lastOffset_ : item() * kItemExtent;
    offset_ = std::clamp(from + (towardsEnd ? kItemExtent : -kItemExtent), 0, maxOffset());
    settle();
}

void DateScrollController::moveAndSettle(double by) {
    offset_ = std::clamp(offset_ + by, 0.0, static_cast<double>(maxOffset()));
    settle();
}

void DateScrollController::jumpToItem(int item) {
    offset_ = std::clamp(item, 0, itemCount_ - 1) * kItemExtent;
    settle();
}

// A wheel always rests with one item in the centre. Every rest is where the next step starts
// from, so a notch after an arrow or a jump still moves one item.
void DateScrollController::settle() {
    offset_ = item() * kItemExtent;
    lastOffset_ = static_cast<int>(offset_);
}

DateWheel::DateWheel(QStringList items, int startItem, int width, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), scroll_(std::clamp(startItem, 0, static_cast<int>(items_.size()) - 1), static_cast<int>(items_.size())) {
    setFixedSize(width, kWheelHeight);
    setFont(look::font(14));
    setCursor(Qt::OpenHandCursor);
}

void DateWheel::setCurrentRow(int row) {
    const int before = currentRow();
    scroll_.jumpToItem(row);
    changed(before);
}

void DateWheel::arrowStep(int direction) {
    const int before = currentRow();
    scroll_.moveAndSettle(direction * kArrowDistance);
    changed(before);
}

void DateWheel::changed(int before) {
    update();
    if (currentRow() != before) emit currentRowChanged(currentRow());
}

void DateWheel::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        const int before = currentRow();
        // Turning the wheel towards the user scrolls towards the end, as a list does.
        scroll_.userScroll(delta < 0);
        changed(before);
    }
    event->accept();
}

void DateWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragFrom_ = qRound(event->position().y());
}

void DateWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_) return;
    const int moved = *dragFrom_ - qRound(event->position().y());
    if (std::abs(moved) < DateScrollController::kItemExtent / 3) return;
    // The step ends the drag: one item per drag.
    dragFrom_.reset();
    const int before = currentRow();
    scroll_.userScroll(moved > 0);
    changed(before);
}

void DateWheel::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

void DateWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double centre = height() / 2.0;
    const double radius = height() * kDiameterRatio / 2.0;
    const int extent = DateScrollController::kItemExtent;
    for (int row = 0; row < count(); ++row) {
        // The item's place on the cylinder: its distance along the surface from the centre line.
        const double along = row * extent - scroll_.offset();
        const double angle = along / radius;
        if (std::abs(angle) >= M_PI / 2) continue;
        const double squeeze = std::cos(angle) / (1.0 + kPerspective * radius * (1.0 - std::cos(angle)));
        painter.save();
        painter.translate(width() / 2.0, centre + radius * std::sin(angle));
        painter.scale(1.0, squeeze);
        painter.setOpacity(row == currentRow() ? 1.0 : kOffCentreOpacity);
        painter.setPen(row == currentRow() ? QColor(Qt::black) : look::text);
        painter.drawText(QRectF(-width() / 2.0, -extent / 2.0, width(), extent), Qt::AlignCenter, items_[row]);
        painter.restore();
    }
    painter.setPen(QPen(kFrameLine, 1));
    for (const double y : {centre - extent / 2.0, centre + extent / 2.0}) painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

}  // namespace iw::calendar
