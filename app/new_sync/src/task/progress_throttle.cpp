/*
 * Lets a progress report through at most once per interval, counted from construction, so early
 * reports are held back too; a report with done equal to total passes regardless.
 */
#include "new_sync/task/progress_throttle.h"

#include "core/clock.h"

namespace iw::file_sync {
namespace {

qint64 nowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count(); }

}  // namespace

ProgressThrottle::ProgressThrottle(std::chrono::milliseconds interval) : interval_(interval), lastMs_(nowMs()) {}

bool ProgressThrottle::pass(qint64 done, qint64 total) {
    const qint64 now = nowMs();
    if (now - lastMs_ < interval_.count() && done != total) return false;
    lastMs_ = now;
    return true;
}

}  // namespace iw::file_sync
