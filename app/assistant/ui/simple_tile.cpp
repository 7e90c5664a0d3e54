/*
 * Builds a list row once, from the fields given at construction, and afterwards reacts only to
 * size, hover and release. Parts that were not asked for are not created, so their pointers stay
 * null and the accessors return null. The full value stays in fields_, while the label may hold a
 * shortened copy; both the shortening and the tooltip start from the full one. The hover timer
 * exists only when showValueTooltip is set together with a value.
 */
#include "assistant/ui/simple_tile.h"

#include "core/clock.h"
#include "lib_base/ui/ui_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace iw::assistant {
namespace {

class Chevron : public QWidget {
public:
    explicit Chevron(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(6, 3), QPointF(11, 8), QPointF(6, 13)}));
    }
};

class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(SimpleTile::kDotSize, SimpleTile::kDotSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE5, 0x39, 0x35));
        painter.drawRoundedRect(rect(), 2.5, 2.5);
    }
};

}  // namespace

SimpleTile::SimpleTile(SimpleTileFields fields, QWidget* parent) : QWidget(parent), fields_(std::move(fields)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(fields_.innerMargin.value_or(QMargins(16, 13, 16, 13)));
    row->setSpacing(0);

    QFont large = ui::uiTheme().bodyMedium;
    large.setPixelSize(16);
    title_ = new QLabel(fields_.title, this);
    title_->setFont(large);
    row->addWidget(title_);
    if (fields_.dot) {
        row->addSpacing(4);
        dot_ = new Dot(this);
        row->addWidget(dot_, 0, Qt::AlignTop);
    }
    row->addSpacing(16);

    if (fields_.value) {
        value_ = new QLabel(*fields_.value, this);
        value_->setFont(ui::uiTheme().bodyMedium);
        value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value_->setWordWrap(true);
        // Ignoring the label's wish for width lets the row shrink below the length of the value,
        // which then wraps or is cut instead of widening the list.
        value_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(value_, 1);
        if (fields_.showValueTooltip) {
            value_->setMaximumHeight(2 * value_->fontMetrics().lineSpacing());
            value_->installEventFilter(this);
            tooltipTimer_ = clock().createTimer();
            connect(tooltipTimer_.get(), &Timer::timeout, this, &SimpleTile::showTooltip);
        }
    }
    // The builder runs once, here, and its widget becomes a child of the tile. It has to return a
    // widget, as the result is used without a null check. Beside a value, both get stretch 1.
    if (fields_.trialBuild) {
        trailing_ = fields_.trialBuild();
        trailing_->setParent(this);
        auto* holder = new QHBoxLayout();
        holder->addStretch();
        holder->addWidget(trailing_);
        row->addLayout(holder, 1);
    }
    // Something has to take the spare width, or the title and the chevron would not be held at
    // opposite ends.
    if (!fields_.value && !fields_.trialBuild) row->addStretch(1);
    if (fields_.arrow) {
        row->addSpacing(8);
        chevron_ = new Chevron(this);
        row->addWidget(chevron_);
    }
    if (fields_.onTap) setCursor(Qt::PointingHandCursor);
}

// Defined here because the header only declares Timer, and destroying the unique_ptr needs the
// complete type.
SimpleTile::~SimpleTile() = default;

bool SimpleTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == value_ && tooltipTimer_) {
        // The hover only starts the delay; leaving before it ends stops the timer, so no tooltip
        // appears. An empty value never starts it.
        if (event->type() == QEvent::Enter && !fields_.value->isEmpty()) tooltipTimer_->start(kTooltipDelay);
        if (event->type() == QEvent::Leave) {
            tooltipTimer_->stop();
            shownTooltip_.clear();
            QToolTip::hideText();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SimpleTile::showTooltip() {
    shownTooltip_ = *fields_.value;
    // Placed at the middle of the value's upper edge and tied to value_.
    QToolTip::showText(value_->mapToGlobal(QPoint(value_->width() / 2, 0)), shownTooltip_, value_);
}

void SimpleTile::elideValue() {
    if (!value_ || !fields_.showValueTooltip) return;
    // Two lines' worth of the width, ending in "…" when the value goes on.
    const QString shown = value_->fontMetrics().elidedText(*fields_.value, Qt::ElideRight, 2 * std::max(0, value_->width() - 8));
    value_->setText(shown);
}

void SimpleTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideValue();
}

void SimpleTile::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the tile does not count as a tap, so dragging off the row before letting
    // go cancels it.
    if (fields_.onTap && rect().contains(event->position().toPoint())) {
        fields_.onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace iw::assistant
