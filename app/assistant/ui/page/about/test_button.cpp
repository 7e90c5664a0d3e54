/*
 * Counts left-button releases that end inside the widget and runs the stored action once enough of
 * them follow closely; the mouse handler feeds the counter, then passes the event to QWidget.
 */
#include "assistant/ui/page/about/test_button.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace iw::assistant {

TestButton::TestButton(QWidget* child, std::function<void()> action, QWidget* parent)
    : QWidget(parent), action_(std::move(action)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
}

void TestButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) _incrementCounter();
    QWidget::mouseReleaseEvent(event);
}

void TestButton::_incrementCounter() {
    const TimePoint now = clock().now();
    if (!lastTap_ || now - *lastTap_ >= kSeriesGap) {
        // The first tap only sets the count to 0, so the fifth after it reaches kRunAt. A gap of
        // exactly 500 ms already starts a new series. After a run lastTap_ is still set, so five
        // more quick taps run the action again.
        count_ = 0;
    } else if (++count_ == kRunAt) {
        count_ = 0;
        if (action_) action_();
    }
    lastTap_ = now;
}

}  // namespace iw::assistant
