#pragma once
// Pins the process to the core it runs on: every thread it starts from then on, and every child
// program, inherits that one core, so a side with workers gains nothing from a second one.

#include <sched.h>

#include <cstdio>

namespace iw::bench {

inline void pinToOneCore() {
    cpu_set_t one;
    CPU_ZERO(&one);
    const int core = sched_getcpu();
    CPU_SET(core < 0 ? 0 : core, &one);
    if (sched_setaffinity(0, sizeof(one), &one) != 0) std::perror("sched_setaffinity");
}

}  // namespace iw::bench
