#pragma once
// TestButton: shows its child and runs its action on the sixth tap of a series in which each
// tap follows the previous one by less than 500 ms (on iw::clock()); after a run the count
// starts again. UI thread only.

#include "core/clock.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace iw::assistant {

class TestButton : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSeriesGap{500};
    static constexpr int kRunAt = 5;  // taps after the first

    TestButton(QWidget* child, std::function<void()> action, QWidget* parent = nullptr);

    void _incrementCounter();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> action_;
    int count_ = 0;
    std::optional<TimePoint> lastTap_;
};

}  // namespace iw::assistant
