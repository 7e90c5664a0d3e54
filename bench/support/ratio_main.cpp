/*
 * Runs the registered benchmarks once and turns their results into printed ratios and an exit
 * code. A reporter collects times and counters by benchmark name while the library runs; only
 * afterwards are the ratios and limits looked up there, so the names given must match the reported
 * ones exactly, suffixes such as "/real_time" included. The exit code is 1 for an unknown argument
 * or a missed target, otherwise 0. A ratio or limit whose benchmark has no result is passed over
 * without failing the run.
 */
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace iw::bench {
namespace {

// Console output plus the real time per iteration and the counters of each benchmark; of a
// benchmark run with repetitions, those of the fastest (the one least disturbed by other work on
// the machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // emplace leaves an existing entry alone and returns its slot, so repetitions of
                // 12, 10 and 11 ms store 12, replace it with 10 and keep that. Aggregate rows such
                // as the mean are filtered out above. The adjusted time is in the benchmark's own
                // unit, so both sides of a ratio need the same one.
                const auto [slot, added] = fastest_.emplace(run.benchmark_name(), Fastest{run.GetAdjustedRealTime(), run.counters});
                if (!added && run.GetAdjustedRealTime() < slot->second.realTime)
                    slot->second = {run.GetAdjustedRealTime(), run.counters};
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double realTime(const std::string& name) const {
        const auto found = fastest_.find(name);
        return found == fastest_.end() ? 0.0 : found->second.realTime;
    }
    // The pointer leads into the map, so it is valid only while the reporter lives; null means no
    // successful run.
    const benchmark::UserCounters* counters(const std::string& name) const {
        const auto found = fastest_.find(name);
        return found == fastest_.end() ? nullptr : &found->second.counters;
    }

private:
    struct Fastest {
        double realTime;
        benchmark::UserCounters counters;
    };
    std::map<std::string, Fastest> fastest_;
};

std::string countersText(const benchmark::UserCounters* counters) {
    std::string text;
    if (!counters) return text;
    for (const auto& [name, counter] : *counters) {
        char value[64];
        // The first counter opens the bracket and later ones follow a comma, as in " [system_ms
        // 0.5, user_ms 1.23]"; an entry longer than 63 characters is cut.
        std::snprintf(value, sizeof value, "%s%s %.3g", text.empty() ? " [" : ", ", name.c_str(), counter.value);
        text += value;
    }
    return text.empty() ? text : text + "]";
}

}  // namespace

int runWithRatio(int argc, char** argv, const RatioTarget& ratio) { return runWithRatios(argc, argv, {ratio}); }

int runWithRatios(int argc, char** argv, const std::vector<RatioTarget>& ratios, const std::vector<CounterLimit>& limits) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool met = true;
    for (const RatioTarget& ratio : ratios) {
        const double baseline = reporter.realTime(ratio.baseline);
        const benchmark::UserCounters* measuredCounters = reporter.counters(ratio.measured);
        double measured = reporter.realTime(ratio.measured);
        if (!ratio.measuredCounter.empty())
            measured = measuredCounters && measuredCounters->count(ratio.measuredCounter) != 0
                           ? measuredCounters->at(ratio.measuredCounter).value
                           : 0.0;
        // Zero stands for a missing result, for instance when a filter left one side out.
        if (baseline <= 0.0 || measured <= 0.0) continue;
        const double value = measured / baseline;
        const std::string counters = countersText(measuredCounters);
        if (ratio.target <= 0.0) {
            std::printf("%s: %.2fx (reported)%s\n", ratio.label.c_str(), value, counters.c_str());
            continue;
        }
        std::printf("%s: %.2fx (target %s %gx)%s\n", ratio.label.c_str(), value, ratio.atLeast ? ">=" : "<=",
                    ratio.target, counters.c_str());
        // Updated after printing, so a miss does not hide later ratios: 30 ms over 20 ms gives
        // 1.5, which still meets a "<=" target of 1.5.
        met = met && (ratio.atLeast ? value >= ratio.target : value <= ratio.target);
    }
    for (const CounterLimit& limit : limits) {
        const benchmark::UserCounters* counters = reporter.counters(limit.benchmark);
        if (!counters || counters->count(limit.counter) == 0) continue;
        const double value = counters->at(limit.counter).value;
        std::printf("%s: %.3g (limit <= %g)\n", limit.label.c_str(), value, limit.limit);
        met = met && value <= limit.limit;
    }
    return met ? 0 : 1;
}

int runInterleavedWithRatios(int argc, char** argv, const std::vector<RatioTarget>& ratios,
                             const std::vector<CounterLimit>& limits) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    // Counted before the closing null pointer is added, as argc excludes it.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return runWithRatios(count, arguments.data(), ratios, limits);
}

}  // namespace iw::bench
