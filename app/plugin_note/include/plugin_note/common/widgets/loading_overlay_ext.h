#pragma once
// The loading indicator with a time limit: showTimeOut shows it over a dark mask that a tap
// does not close, and when nothing dismisses it within 20 s (iw::clock()) it is dismissed and
// the latest show's callback runs. One per window (process). UI thread only.

#include <core/clock.h>

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace iw::note {

class LoadingOverlayExt {
public:
    static constexpr std::chrono::seconds timeout{20};

    static QCoro::Task<> showTimeOut(std::function<void()> onTimeout, QString status);
    static QCoro::Task<> dismiss();

    // Drops the instance; for tests that install a fake clock.
    static void reset();

private:
    static LoadingOverlayExt& instance();
    void _showTimeOut(std::function<void()> onTimeout, const QString& status);
    void _dismiss();
    void _cancelTimer();
    void timedOut();

    std::unique_ptr<Timer> timer_;
    std::function<void()> onTimeout_;  // of the latest show; kept after it ran
};

}  // namespace iw::note
