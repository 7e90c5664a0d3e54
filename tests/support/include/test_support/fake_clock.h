#pragma once
// A clock that moves only on advance(). Due timers fire in time order (ties in start order),
// and posted events run between them, so a coroutine resumed by one timer runs before the next.

#include "core/clock.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace iw::test {

class FakeClock final : public Clock {
public:
    // Starts at a fixed, readable moment (2024-03-05 09:07:01 UTC) unless told otherwise.
    explicit FakeClock(TimePoint start = TimePoint(Microseconds(1709629621000000)));
    ~FakeClock() override;

    TimePoint now() const override { return TimePoint(Microseconds(nowMicros_.load())); }
    std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) override;

    void setNow(TimePoint moment) { nowMicros_.store(moment.time_since_epoch().count()); }
    // Moves time forward, firing every timer that falls due on the way.
    void advance(Microseconds duration);
    int activeTimerCount() const;
    // Whether a started timer falls due at the moment: a test that checks a fixed delay waits for
    // the work that starts it (which may first wait on real events) before it moves the clock.
    bool hasTimerDueAt(TimePoint moment) const;

    // Installs this clock as the process clock for its lifetime.
    void install() { setClock(this); }

private:
    friend class FakeTimer;

    std::atomic<std::int64_t> nowMicros_;
    std::vector<class FakeTimer*> timers_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace iw::test
