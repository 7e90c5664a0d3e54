#pragma once
// A library clock that stands still until told, and whose waits only move it forward.
// Installed for its lifetime.

#include "log/note_clock.h"

namespace notecore::test {

class FakeNoteClock final : public NoteClock {
public:
    explicit FakeNoteClock(WallTime start = WallTime(std::chrono::seconds(1773567007))) : now_(start) {
        setNoteClock(this);
    }
    ~FakeNoteClock() override { setNoteClock(nullptr); }

    WallTime now() const override { return now_; }
    void sleepFor(std::chrono::milliseconds duration) override { now_ += duration; }
    void advance(std::chrono::microseconds duration) { now_ += duration; }

private:
    WallTime now_;
};

}  // namespace notecore::test
