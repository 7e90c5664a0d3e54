/*
 * Gives the program one replaceable source of time: clock() answers with the installed clock, or
 * with the system clock while none is installed. Clock's sleep and singleShot get their timers
 * from createTimer, so an installed replacement drives them too. The installed pointer and the
 * count of installations are atomics.
 */
#include "core/clock.h"

#include <QTimer>
#include <qcoro/qcorosignal.h>

#include <atomic>

namespace iw {
namespace {

class SystemTimer final : public Timer {
public:
    explicit SystemTimer(QObject* parent) : Timer(parent) {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    }
    void start(std::chrono::milliseconds interval) override {
        timer_.setSingleShot(true);
        timer_.start(interval);
    }
    void startRepeating(std::chrono::milliseconds interval) override {
        timer_.setSingleShot(false);
        timer_.start(interval);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override {
        return std::chrono::time_point_cast<Microseconds>(std::chrono::system_clock::now());
    }
    std::unique_ptr<Timer> createTimer(QObject* parent) override {
        return std::make_unique<SystemTimer>(parent);
    }
};

SystemClock systemClock;
std::atomic<Clock*> installedClock{nullptr};
std::atomic<std::uint64_t> installations{0};

}  // namespace

Clock& clock() {
    Clock* installed = installedClock.load();
    return installed ? *installed : systemClock;
}

// Takes no ownership, so the replacement has to outlive its installation. Null brings the system
// clock back and still counts as an installation.
void setClock(Clock* replacement) {
    installedClock.store(replacement);
    installations.fetch_add(1);
}

std::uint64_t clockInstallation() { return installations.load(); }

QCoro::Task<> Clock::sleep(std::chrono::milliseconds duration) {
    // Owned by the coroutine frame, so the timer lives until the wait is over.
    std::unique_ptr<Timer> timer = createTimer();
    timer->start(duration);
    co_await qCoro(timer.get(), &Timer::timeout);
}

void Clock::singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
    Timer* timer = createTimer(context).release();
    QObject::connect(timer, &Timer::timeout, timer, [timer, action = std::move(action)] {
        // Deferred because the timer is still emitting the signal that runs this, and requested
        // before the action so that it holds even if the action throws.
        timer->deleteLater();
        action();
    });
    timer->start(delay);
}

}  // namespace iw
