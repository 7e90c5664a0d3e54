#pragma once
// Runs the benchmarks of a program and compares two of them: prints the ratio of their real
// times per iteration and fails the program when it exceeds the target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace iw::bench {

// Console output plus the real time per iteration of each benchmark, the fastest of its
// repetitions (the least disturbed by other work on the machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const auto [slot, added] = realTime_.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
                if (!added) slot->second = std::min(slot->second, run.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double realTime(const std::string& name) const {
        const auto found = realTime_.find(name);
        return found == realTime_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> realTime_;
};

// The body of main: 0 when the measured benchmark stays within target times the baseline (or a
// filtered run left one of them out), 1 otherwise.
inline int runAndCompare(int argc, char** argv, const char* baseline, const char* measured, double target) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double base = reporter.realTime(baseline);
    const double value = reporter.realTime(measured);
    if (base <= 0.0 || value <= 0.0) return 0;
    const double ratio = value / base;
    std::printf("%s / %s: %.2fx (target <= %.1fx)\n", measured, baseline, ratio, target);
    return ratio <= target ? 0 : 1;
}

}  // namespace iw::bench
