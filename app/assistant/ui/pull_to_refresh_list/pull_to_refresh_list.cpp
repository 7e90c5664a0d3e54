/*
 * Pulling, holding and springing back all come down to one number, offset_, which setOffset turns
 * into the height of the mark, the first item of the column, so the rows below slide down. The
 * viewport's event filter drives it from the pointer, and a 16 ms timer drives it while the gap
 * closes. A release far enough down sets refreshing_ and emits refreshRequested; from then on no
 * new pull starts until the controller's completed signal reaches endRefresh. A page that wants
 * the gap to close again therefore has to set a controller and complete each refresh through it.
 */
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"

#include "lib_base/ui/refresh_spring.h"
#include "lib_base/ui/ui_theme.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

// The spring has settled well within this time; the gap then closes for good.
constexpr double kSpringSeconds = 0.4;
// A pull moves the gap by half the pointer's way, so it feels held back.
constexpr double kPullResistance = 0.5;

}  // namespace

PullToRefreshList::PullToRefreshList(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    content_ = new QWidget();
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    mark_ = new QLabel(QStringLiteral("↻"));
    mark_->setAlignment(Qt::AlignCenter);
    mark_->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(ui::uiTheme().primary.name()));
    mark_->setFixedHeight(0);
    // The mark stays at index 0 and the stretch behind the rows: setRows inserts from index 1, and
    // the stretch takes the height a short list leaves over, which keeps its rows at the top.
    column_->addWidget(mark_);
    column_->addStretch(1);
    setWidget(content_);
    viewport()->installEventFilter(this);
    springTimer_.setInterval(16);
    connect(&springTimer_, &QTimer::timeout, this, [this] {
        // The position follows from the elapsed time, not from a count of ticks, so late ticks
        // make the movement coarser but not longer.
        const double seconds = static_cast<double>(springClock_.elapsed()) / 1000.0;
        if (seconds >= kSpringSeconds) {
            springTimer_.stop();
            setOffset(0);
            return;
        }
        setOffset(ui::springOffset(ui::pullToRefreshSpring, springStart_, seconds));
    });
}

// Null detaches the list. The old controller is disconnected first, so its later completed signals
// cannot end a refresh that belongs to the new one.
void PullToRefreshList::setController(RefreshController* controller) {
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = controller;
    if (controller) connect(controller, &RefreshController::completed, this, &PullToRefreshList::endRefresh);
}

void PullToRefreshList::setRows(const QList<QWidget*>& rows, bool dividers, int spacing) {
    for (QWidget* widget : rows_ + dividers_) {
        // This only takes the widget out of the layout; it remains a child of content_. A row that
        // is also in the new list is kept and inserted again below, while old dividers go.
        column_->removeWidget(widget);
        if (rows.contains(widget)) continue;
        // A row's own click may have led here: it goes later, hidden now.
        widget->hide();
        widget->deleteLater();
    }
    dividers_.clear();
    rows_ = rows;
    int at = 1;  // after the refresh mark
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A divider takes the place of the spacing, which counts only with dividers off. Two rows
        // with dividers land at 1 and 3, the line at 2.
        if (i > 0 && dividers) {
            auto* line = new QFrame();
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#DDDDDD")));
            dividers_ << line;
            column_->insertWidget(at++, line);
        } else if (i > 0 && spacing > 0) {
            column_->insertSpacing(at++, spacing);
        }
        column_->insertWidget(at++, rows[i]);
    }
}

int PullToRefreshList::pullOffset() const { return mark_->height(); }

bool PullToRefreshList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport()) return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pulling_ = !refreshing_ && verticalScrollBar()->value() == 0 && mouse->button() == Qt::LeftButton;
        pressY_ = static_cast<int>(mouse->position().y());
        // A press during the spring catches the gap where it is; the release starts the spring
        // again from there or asks for a refresh.
        if (pulling_) springTimer_.stop();
        break;
    }
    case QEvent::MouseMove: {
        if (!pulling_) break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // With half the way counted, a drag of 128 pixels reaches the trigger distance of 64;
        // dragging above the press point stays at 0.
        setOffset(std::max(0.0, (mouse->position().y() - pressY_) * kPullResistance));
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!pulling_) break;
        pulling_ = false;
        if (offset_ >= kTriggerDistance) {
            // Set before the signal, because a handler that completes at once would otherwise find
            // endRefresh returning early, and the gap would stay open.
            refreshing_ = true;
            setOffset(kTriggerDistance);
            emit refreshRequested();
        } else {
            springBack();
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void PullToRefreshList::setOffset(double offset) {
    offset_ = offset;
    // The label gets whole pixels while offset_ keeps the fraction: 63.5 shows as 63 and is still
    // short of the trigger.
    mark_->setFixedHeight(static_cast<int>(offset));
}

void PullToRefreshList::springBack() {
    springStart_ = offset_;
    springClock_.start();
    springTimer_.start();
}

void PullToRefreshList::endRefresh() {
    // A completion without a running refresh is ignored, so it cannot start the spring in the
    // middle of a pull.
    if (!refreshing_) return;
    refreshing_ = false;
    springBack();
}

}  // namespace iw::assistant
