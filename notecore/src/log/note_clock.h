#pragma once
// The library's one source of wall time and of short waits. Time stamps, "cost time" lines
// and the helpers that wait a few milliseconds all go through it, so tests can install a fake
// that fixes the time and returns from waits at once.

#include <chrono>

namespace notecore {

// Wall time with microseconds.
using WallTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

class NoteClock {
public:
    virtual ~NoteClock() = default;
    virtual WallTime now() const = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The process-wide clock: the system clock unless a test installed another one.
NoteClock& noteClock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setNoteClock(NoteClock* replacement);

}  // namespace notecore
