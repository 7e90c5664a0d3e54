#include "export_inbox.h"

#include "core/clock.h"

namespace iw::document {

void ExportInbox::post(bool cancel) {
    {
        std::lock_guard lock(mutex_);
        // A false value after a true one changes nothing: the worker is stopping.
        cancelled_ = cancelled_ || cancel;
    }
    changed_.notify_all();
}

void ExportInbox::checkpoint() {
    std::lock_guard lock(mutex_);
    if (cancelled_) throw ExportCancelled{};
}

void ExportInbox::pause(std::chrono::milliseconds duration) {
    const TimePoint until = clock().now() + duration;
    std::unique_lock lock(mutex_);
    // The clock may be a test's, which moves on its own time: look at it every few milliseconds.
    while (!cancelled_ && clock().now() < until) changed_.wait_for(lock, std::chrono::milliseconds(5));
    if (cancelled_) throw ExportCancelled{};
}

}  // namespace iw::document
