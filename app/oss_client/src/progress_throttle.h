#pragma once
// Lets progress events through at most once per 200 ms of iw::clock(); the first interval
// starts when the throttle is made (when a request starts).

#include <chrono>

namespace iw::oss {

class ProgressThrottle {
public:
    ProgressThrottle();
    // True, noting the time, when more than 200 ms passed since the last true or the start.
    bool due();

private:
    std::chrono::milliseconds last_;
};

}  // namespace iw::oss
