#pragma once
// The one source of "now" and of timers for the application module. Production code asks
// iw::clock(); tests install a fake that moves only when told, so nothing ever sleeps.

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace iw {

using Microseconds = std::chrono::microseconds;
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Microseconds>;

// A timer of the clock that made it. start() arms it once; calling start() again while armed
// restarts the countdown. A repeating timer re-arms itself after each timeout.
class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void startRepeating(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class Clock {
public:
    virtual ~Clock() = default;
    // Wall time with microseconds. Safe to call from any thread.
    virtual TimePoint now() const = 0;
    // A stopped timer owned by the caller (or by parent). UI thread only.
    virtual std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) = 0;

    // Resumes the awaiting coroutine after the given time has passed on this clock.
    QCoro::Task<> sleep(std::chrono::milliseconds duration);
    // Runs action once after the delay, unless context is gone by then.
    void singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> action);
};

// The process-wide clock: the system clock unless a test installed another one.
Clock& clock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(Clock* replacement);
// Grows with every setClock: a time kept from one clock says nothing on the next one, so state
// that remembers a time keeps this beside it.
std::uint64_t clockInstallation();

}  // namespace iw
