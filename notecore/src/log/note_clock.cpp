#include "log/note_clock.h"

#include <atomic>
#include <thread>

namespace notecore {
namespace {

class SystemNoteClock final : public NoteClock {
public:
    WallTime now() const override {
        return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    }
    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// Never destroyed: a library thread still logging while the process exits must find it whole.
NoteClock& systemClock() {
    static NoteClock* const clock = new SystemNoteClock;
    return *clock;
}
std::atomic<NoteClock*> installedClock{nullptr};

}  // namespace

NoteClock& noteClock() {
    NoteClock* installed = installedClock.load();
    return installed ? *installed : systemClock();
}

void setNoteClock(NoteClock* replacement) { installedClock.store(replacement); }

}  // namespace notecore
