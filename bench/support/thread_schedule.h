#pragma once
// Where a worker thread's life went, from the kernel's /proc/thread-self/schedstat: time on a
// core, time runnable but waiting for one (other work holds every core), and the rest, time
// blocked (a lock, a page fault's disk read, a sleep). A parallel side that misses its speed-up
// because the machine has no free cores shows it as waiting; lock contention shows as blocked.
//
//     const auto born = std::chrono::steady_clock::now();   // first thing in the thread
//     ... work ...
//     schedule.add(iw::bench::threadScheduleSince(born));    // last thing in the thread

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace iw::bench {

struct ThreadSchedule {
    double onCoreMs = 0.0;
    double waitingMs = 0.0;
    double blockedMs = 0.0;
};

// The calling thread's schedule since born (its start); zero when the kernel does not tell.
inline ThreadSchedule threadScheduleSince(std::chrono::steady_clock::time_point born) {
    const double lifeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - born).count();
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file) return {};
    unsigned long long onCore = 0, waiting = 0;
    const int read = std::fscanf(file, "%llu %llu", &onCore, &waiting);
    std::fclose(file);
    if (read != 2) return {};
    const ThreadSchedule schedule{double(onCore) / 1e6, double(waiting) / 1e6, 0.0};
    const double blocked = lifeMs - schedule.onCoreMs - schedule.waitingMs;
    return {schedule.onCoreMs, schedule.waitingMs, blocked > 0.0 ? blocked : 0.0};
}

// The sum over the threads of a benchmark's timed loop, reported per iteration as "on_core_ms",
// "core_wait_ms" and "blocked_ms".
class ScheduleSum {
public:
    void add(const ThreadSchedule& schedule) {
        const std::lock_guard lock(mutex_);
        sum_.onCoreMs += schedule.onCoreMs;
        sum_.waitingMs += schedule.waitingMs;
        sum_.blockedMs += schedule.blockedMs;
    }
    void report(benchmark::State& state) const {
        const double iterations = state.iterations() > 0 ? double(state.iterations()) : 1.0;
        state.counters["on_core_ms"] = sum_.onCoreMs / iterations;
        state.counters["core_wait_ms"] = sum_.waitingMs / iterations;
        state.counters["blocked_ms"] = sum_.blockedMs / iterations;
    }

private:
    std::mutex mutex_;
    ThreadSchedule sum_;
};

}  // namespace iw::bench
