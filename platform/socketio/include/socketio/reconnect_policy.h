#pragma once
// The reconnection back-off: attempt n waits base = delay x 2^(n-1), moved by a random
// deviation of up to factor x base (down when the tenths digit of r is even, else up) and
// capped at the maximum.

#include <chrono>

namespace iw::sio {

struct ReconnectPolicy {
    bool enabled = true;
    int attempts = 5;
    std::chrono::milliseconds delay{5000};
    std::chrono::milliseconds maxDelay{5000};
    double randomizationFactor = 0.5;
};

// attempt counts from 1; random is in [0, 1).
std::chrono::milliseconds reconnectDelay(int attempt, double random, const ReconnectPolicy& policy);

}  // namespace iw::sio
