/*
 * Limits how often progress is reported by comparing the current clock time with the last time a
 * report was let through.
 */
#include "progress_throttle.h"

#include "core/clock.h"

namespace iw::oss {
namespace {

std::chrono::milliseconds nowMillis() {
    return std::chrono::floor<std::chrono::milliseconds>(clock().now().time_since_epoch());
}

}  // namespace

ProgressThrottle::ProgressThrottle() : last_(nowMillis()) {}

bool ProgressThrottle::due() {
    const std::chrono::milliseconds now = nowMillis();
    // Exactly 200 ms is still too early. A refusal leaves last_ alone, so frequent calls cannot
    // postpone the next report.
    if (now - last_ <= std::chrono::milliseconds(200)) return false;
    last_ = now;
    return true;
}

}  // namespace iw::oss
