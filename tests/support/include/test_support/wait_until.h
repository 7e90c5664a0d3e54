#pragma once
// Spins the event loop until the condition holds or a real-time bound passes. For network
// traffic only: anything timed by the application runs on the fake clock instead.
//
// The bound is a hang guard, not a speed check: a test waits for the event it needs, and on a
// machine that other work shares (a second build, CI beside other jobs, a load average past
// the core count) that event can come many times later than on a quiet one. kWaitBound is the
// bound every wait for something that must happen takes unless it has a reason for another.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace iw::test {

inline constexpr std::chrono::milliseconds kWaitBound = std::chrono::seconds(60);

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds bound = kWaitBound) {
    QDeadlineTimer deadline(bound);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        QThread::yieldCurrentThread();
    }
    return true;
}

}  // namespace iw::test
