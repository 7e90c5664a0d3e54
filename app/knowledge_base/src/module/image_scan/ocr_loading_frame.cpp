/*
 * Draws a glowing rainbow border that turns for as long as the widget is visible. Showing it
 * records the start time and starts the timer, and hiding it stops the timer. Each tick works out
 * the progress from the time elapsed, so late or lost ticks do not slow the turn, and paintEvent
 * draws the painter stored last.
 */
#include "knowledge_base/module/image_scan/ocr_loading_frame.h"

#include "core/clock.h"

#include <QPainter>

#include <chrono>
#include <numbers>

namespace iw::knowledge_base {
namespace {

constexpr qint64 turnMs = 2000;
constexpr auto frameInterval = std::chrono::milliseconds(33);

qint64 nowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count(); }

// One blurred stroke: widening strokes of falling opacity around the sharp one.
void glowingOutline(QPainter& painter, const QRectF& rect, double inset, double width, double sigma, const QConicalGradient& gradient) {
    const QRectF outline = rect.adjusted(inset, inset, -inset, -inset);
    constexpr int layers = 6;
    // Runs from the widest stroke to the narrowest, so the sharp one lies on top. With sigma 16,
    // layer 6 adds 32 to the width, layer 3 adds 16 and layer 0 nothing.
    for (int layer = layers; layer >= 0; --layer) {
        const double spread = 2 * sigma * layer / layers;
        painter.setOpacity(layer == 0 ? 0.9 : 0.5 / layers);
        painter.setPen(QPen(QBrush(gradient), width + spread, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(outline);
    }
    painter.setOpacity(1);
}

}  // namespace

// A progress of 0.25 gives 180 - 90 = 90 degrees, so the sweep's start has moved from the left
// side to the top.
QConicalGradient RainbowBorderPainter::gradient(const QRectF& rect) const {
    // Qt's angles run counter-clockwise in degrees; the sweep starts at π and turns clockwise
    // on screen with the progress.
    QConicalGradient sweep(rect.center(), 180 - progress_ * 360);
    // The first and last stops share one colour, so the sweep closes without a visible seam.
    sweep.setColorAt(0.0, QColor::fromRgba(0xFF00FF62));
    sweep.setColorAt(0.19230555555555556, QColor(237, 61, 152, static_cast<int>(0.96 * 255)));
    sweep.setColorAt(0.3798055555555555, QColor::fromRgba(0xFFFF9822));
    sweep.setColorAt(0.5673055555555555, QColor::fromRgba(0xFFB12AFF));
    sweep.setColorAt(0.7163333333333333, QColor::fromRgba(0xFFB604DB));
    sweep.setColorAt(0.9483611111111112, QColor::fromRgba(0xFF368BC1));
    sweep.setColorAt(1.0, QColor::fromRgba(0xFF00FF62));
    return sweep;
}

void RainbowBorderPainter::paint(QPainter& painter, const QRectF& rect) const {
    const QConicalGradient sweep = gradient(rect);
    glowingOutline(painter, rect, 8, outerStrokeWidth, 16, sweep);
    glowingOutline(painter, rect, 5, innerStrokeWidth, 4, sweep);
}

OcrLoadingFrame::OcrLoadingFrame(QWidget* parent) : QWidget(parent), timer_(clock().createTimer()) {
    // The frame lies over the page, so mouse events must pass through to what is below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(timer_.get(), &Timer::timeout, this, [this] {
        // At 2500 ms after the start, 2500 % 2000 = 500, and 500 / 2000 gives a progress of 0.25.
        const RainbowBorderPainter next(static_cast<double>((nowMs() - startedMs_) % turnMs) / turnMs);
        if (!next.shouldRepaint(painter_)) return;
        painter_ = next;
        update();
    });
}

OcrLoadingFrame::~OcrLoadingFrame() = default;

void OcrLoadingFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter_.paint(painter, rect());
}

void OcrLoadingFrame::showEvent(QShowEvent* event) {
    // Set before the timer starts because the ticks measure from it. Each showing begins its turn
    // anew.
    startedMs_ = nowMs();
    painter_ = RainbowBorderPainter(0);
    timer_->startRepeating(frameInterval);
    QWidget::showEvent(event);
}

void OcrLoadingFrame::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

}  // namespace iw::knowledge_base
