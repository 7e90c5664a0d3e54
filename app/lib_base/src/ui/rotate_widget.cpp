/*
 * Draws an SVG that keeps turning, one turn per second. A repeating timer in TurnAnimation emits
 * frame(), which makes RotateWidget repaint, and paintEvent then asks angle() for the position.
 * The angle comes from the clock and not from a count of frames, so late or dropped frames do not
 * slow the turn.
 */
#include "lib_base/ui/rotate_widget.h"

#include <QEasingCurve>
#include <QPainter>
#include <QSvgRenderer>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace iw::ui {
namespace {

constexpr auto kFrame = 16ms;
// angle() divides raw counts, so the elapsed time and this length must be in the same unit.
constexpr auto kTurn = std::chrono::microseconds(1s);

// Fast at first, slowing towards the end of the turn.
const QEasingCurve& turnCurve() {
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1.0, 1.0));
        return bezier;
    }();
    return curve;
}

}  // namespace

TurnAnimation::TurnAnimation(QObject* parent) : QObject(parent), frames_(clock().createTimer(this)) {
    connect(frames_.get(), &Timer::timeout, this, &TurnAnimation::frame);
}

void TurnAnimation::start() {
    // A new start sets the time afresh, so the turn begins at angle 0 again.
    started_ = clock().now();
    running_ = true;
    frames_->startRepeating(kFrame);
}

void TurnAnimation::stop() {
    running_ = false;
    frames_->stop();
}

bool TurnAnimation::isRunning() const { return running_; }

qreal TurnAnimation::angle() const {
    if (!running_) return 0;
    // Only the time within the current turn counts: 2.25 s leaves 0.25 s, a progress of 0.25.
    const auto elapsed = (clock().now() - started_) % kTurn;
    const qreal progress = static_cast<qreal>(elapsed.count()) / static_cast<qreal>(kTurn.count());
    // The end of the curve gives 360, which fmod takes back to 0.
    return std::fmod(360.0 * turnCurve().valueForProgress(progress), 360.0);
}

RotateWidget::RotateWidget(const QString& svgFile, int size, QWidget* parent)
    : QWidget(parent), animation_(this), file_(svgFile), size_(size) {
    setFixedSize(size, size);
    connect(&animation_, &TurnAnimation::frame, this, qOverload<>(&QWidget::update));
    animation_.start();
}

void RotateWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the middle makes the picture turn about its centre; it is then drawn
    // from minus half its size.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(animation_.angle());
    QSvgRenderer picture(file_);
    picture.render(&painter, QRectF(-size_ / 2.0, -size_ / 2.0, size_, size_));
}

}  // namespace iw::ui
