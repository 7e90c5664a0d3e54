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

SystemNoteClock systemClock;
std::atomic<NoteClock*> installedClock{nullptr};

}  // namespace

NoteClock& noteClock() {
    NoteClock* installed = installedClock.load();
    return installed ? *installed : systemClock;
}

void setNoteClock(NoteClock* replacement) { installedClock.store(replacement); }

}  // namespace notecore
