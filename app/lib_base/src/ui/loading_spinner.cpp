/*
 * Draws a ring of twelve spokes with one leading spoke that moves on every 80 ms, a full turn in
 * 960 ms. The timer runs from the show event to the hide event, so a hidden spinner causes no
 * work.
 */
#include "lib_base/ui/loading_spinner.h"

#include "core/clock.h"
#include "lib_base/ui/ui_theme.h"

#include <QPainter>

namespace iw::ui {
namespace {

constexpr int kSpokes = 12;
constexpr std::chrono::milliseconds kStepInterval{80};

}  // namespace

LoadingSpinner::LoadingSpinner(QWidget* parent) : QWidget(parent), timer_(clock().createTimer()) {
    setFixedSize(sizeHint());
    connect(timer_.get(), &Timer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

LoadingSpinner::~LoadingSpinner() = default;

void LoadingSpinner::showEvent(QShowEvent*) { timer_->startRepeating(kStepInterval); }

void LoadingSpinner::hideEvent(QHideEvent*) { timer_->stop(); }

void LoadingSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal radius = width() / 2.0;
    QColor colour = uiTheme().primary;
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke at the current step is the darkest; the ones behind it fade out.
        const int age = (step_ - spoke + kSpokes) % kSpokes;
        // At step 0, spoke 0 has age 0 and is opaque, spoke 11 has age 1 and alpha 0.93, and spoke
        // 1 has age 11 and alpha 0.27.
        colour.setAlphaF(1.0 - 0.8 * age / kSpokes);
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * spoke / kSpokes);
        // Stopping 2 short of the edge leaves room for the round cap, which reaches 1.5 beyond the
        // line's end.
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius + 2));
        painter.restore();
    }
}

}  // namespace iw::ui
