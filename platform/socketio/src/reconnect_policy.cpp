/*
 * Computes one wait; the caller supplies the random number, so equal inputs give equal waits.
 */
#include "socketio/reconnect_policy.h"

#include <algorithm>
#include <cmath>

namespace iw::sio {

std::chrono::milliseconds reconnectDelay(int attempt, double random, const ReconnectPolicy& policy) {
    const double cap = static_cast<double>(policy.maxDelay.count());
    const double base = static_cast<double>(policy.delay.count()) * std::pow(2.0, attempt - 1);
    double delay = base;
    if (policy.randomizationFactor > 0) {
        const double deviation = std::floor(random * policy.randomizationFactor * base);
        // For attempt 1 with delay 5000 and factor 0.5, r = 0.8 gives 5000 - 2000 = 3000; r = 0.5
        // gives 6250, later capped.
        delay = static_cast<long long>(std::floor(random * 10)) % 2 == 0 ? base - deviation : base + deviation;
    }
    return std::chrono::milliseconds(static_cast<long long>(std::min(delay, cap)));
}

}  // namespace iw::sio
