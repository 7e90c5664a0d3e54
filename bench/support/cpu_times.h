#pragma once
// The process's CPU time over a benchmark's timed loop, from getrusage: counters "user_ms" and
// "system_ms" per iteration and "kernel_share", the system time's part of both. A measured
// side that loses its time to page faults shows it here.
//
//     for (auto _ : state) { ... }
//     iw::bench::reportCpuTimes(state, start);   // start = iw::bench::cpuTimesNow() before the loop

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace iw::bench {

struct CpuTimes {
    double userMs = 0.0;
    double systemMs = 0.0;
};

inline CpuTimes cpuTimesNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

inline void reportCpuTimes(benchmark::State& state, const CpuTimes& start) {
    const CpuTimes end = cpuTimesNow();
    const double iterations = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    const double user = (end.userMs - start.userMs) / iterations;
    const double system = (end.systemMs - start.systemMs) / iterations;
    state.counters["user_ms"] = user;
    state.counters["system_ms"] = system;
    state.counters["kernel_share"] = user + system > 0.0 ? system / (user + system) : 0.0;
}

}  // namespace iw::bench
