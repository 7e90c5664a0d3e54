#pragma once
// The common main of a benchmark that is judged against a baseline measured in the same run:
// runs the registered benchmarks, prints "<label>: <ratio>x (target <= <target>x)" and exits 1
// when the ratio misses the target. A filtered run that lacks either benchmark prints no ratio.
// The measured benchmark's counters (cpu_times.h) are printed beside its ratio.

#include <string>
#include <vector>

namespace iw::bench {

struct RatioTarget {
    std::string baseline;  // benchmark names as registered
    std::string measured;
    std::string label;     // "obfuscateSignature / address-match baseline"
    double target = 1.0;   // 0: the ratio is reported only
    // The ratio must reach the target rather than stay below it (a speed-up).
    bool atLeast = false;
    // When set, this counter of the measured benchmark (in its time unit) stands for its time:
    // the ratio of one stage of it.
    std::string measuredCounter = {};
};

// A counter of one benchmark that must stay at or below a limit ("kernel_share" <= 0.15).
struct CounterLimit {
    std::string benchmark;
    std::string counter;
    std::string label;
    double limit = 1.0;
};

int runWithRatio(int argc, char** argv, const RatioTarget& ratio);
// The same for several ratios of one run: one line each, exit 1 when any misses its target or
// a counter passes its limit.
int runWithRatios(int argc, char** argv, const std::vector<RatioTarget>& ratios,
                  const std::vector<CounterLimit>& limits = {});
// The same with the repetitions of all benchmarks run interleaved at random, so a spell of other
// work on the machine does not fall on one benchmark's whole run; the ratios take each one's
// fastest repetition. Flags on the command line come after this one and win.
int runInterleavedWithRatios(int argc, char** argv, const std::vector<RatioTarget>& ratios,
                             const std::vector<CounterLimit>& limits = {});

}  // namespace iw::bench
