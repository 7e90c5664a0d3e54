#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace iw::bench {
namespace {

// Console output plus the real time per iteration of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                realTime_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double realTime(const std::string& name) const {
        const auto found = realTime_.find(name);
        return found == realTime_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> realTime_;
};

}  // namespace

int runWithRatio(int argc, char** argv, const RatioTarget& ratio) { return runWithRatios(argc, argv, {ratio}); }

int runWithRatios(int argc, char** argv, const std::vector<RatioTarget>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool met = true;
    for (const RatioTarget& ratio : ratios) {
        const double baseline = reporter.realTime(ratio.baseline);
        const double measured = reporter.realTime(ratio.measured);
        if (baseline <= 0.0 || measured <= 0.0) continue;
        const double value = measured / baseline;
        std::printf("%s: %.2fx (target <= %gx)\n", ratio.label.c_str(), value, ratio.target);
        met = met && value <= ratio.target;
    }
    return met ? 0 : 1;
}

}  // namespace iw::bench
