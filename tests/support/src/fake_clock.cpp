/*
 * Provides a clock that moves only when advance() is called, together with timers that run on it.
 * Each timer enters itself in the clock's list, and advance() steps from one due time to the next,
 * firing timers and delivering Qt events in between. All timers share one sequence counter, which
 * settles the order of those due at the same moment.
 */
#include "test_support/fake_clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace iw::test {

class FakeTimer final : public Timer {
public:
    FakeTimer(FakeClock* clock, QObject* parent) : Timer(parent), clock_(clock) { clock_->timers_.push_back(this); }
    ~FakeTimer() override {
        if (clock_) std::erase(clock_->timers_, this);
    }

    void start(std::chrono::milliseconds interval) override { arm(interval, false); }
    void startRepeating(std::chrono::milliseconds interval) override { arm(interval, true); }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    void fire() {
        if (repeating_) {
            // Counts from the due time, so repeats do not drift. The minimum of one microsecond
            // keeps a zero interval from firing forever inside advance().
            dueMicros_ += std::max<std::int64_t>(Microseconds(interval_).count(), 1);
            sequence_ = clock_->nextSequence_++;
        } else {
            // Cleared before the signal, so that a slot can start the timer again.
            active_ = false;
        }
        emit timeout();
    }

    void detach() { clock_ = nullptr; }

    FakeClock* clock_;
    bool active_ = false;
    bool repeating_ = false;
    std::chrono::milliseconds interval_{0};
    std::int64_t dueMicros_ = 0;
    std::uint64_t sequence_ = 0;

private:
    void arm(std::chrono::milliseconds interval, bool repeating) {
        active_ = true;
        repeating_ = repeating;
        interval_ = interval;
        dueMicros_ = clock_->nowMicros_.load() + Microseconds(interval).count();
        sequence_ = clock_->nextSequence_++;
    }
};

FakeClock::FakeClock(TimePoint start) : nowMicros_(start.time_since_epoch().count()) {}

// Timers may outlive the clock, so each is told to forget it and will not touch the list when
// destroyed.
FakeClock::~FakeClock() {
    for (FakeTimer* timer : timers_) timer->detach();
    if (&clock() == this) setClock(nullptr);
}

std::unique_ptr<Timer> FakeClock::createTimer(QObject* parent) { return std::make_unique<FakeTimer>(this, parent); }

int FakeClock::activeTimerCount() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](FakeTimer* t) { return t->active_; }));
}

bool FakeClock::hasTimerDueAt(TimePoint moment) const {
    const std::int64_t due = moment.time_since_epoch().count();
    return std::any_of(timers_.begin(), timers_.end(), [due](FakeTimer* t) { return t->active_ && t->dueMicros_ == due; });
}

void FakeClock::advance(Microseconds duration) {
    const std::int64_t target = nowMicros_.load() + duration.count();
    // Events already posted run at the old time, so the timers they start count from there.
    QCoreApplication::sendPostedEvents();
    for (;;) {
        FakeTimer* next = nullptr;
        // Searched afresh after each firing, because slots may start, stop or destroy timers. One
        // started within the target still fires in this call.
        for (FakeTimer* timer : timers_) {
            if (!timer->active_ || timer->dueMicros_ > target) continue;
            if (!next || timer->dueMicros_ < next->dueMicros_ ||
                (timer->dueMicros_ == next->dueMicros_ && timer->sequence_ < next->sequence_))
                next = timer;
        }
        if (!next) break;
        // Time is set to the due moment first, so slots read the time they were due at.
        nowMicros_.store(next->dueMicros_);
        next->fire();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    nowMicros_.store(target);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace iw::test
