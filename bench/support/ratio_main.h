#pragma once
// The common main of a benchmark that is judged against a baseline measured in the same run:
// runs the registered benchmarks, prints "<label>: <ratio>x (target <= <target>x)" and exits 1
// when the ratio misses the target. A filtered run that lacks either benchmark prints no ratio.

#include <string>
#include <vector>

namespace iw::bench {

struct RatioTarget {
    std::string baseline;  // benchmark names as registered
    std::string measured;
    std::string label;     // "obfuscateSignature / address-match baseline"
    double target = 1.0;
};

int runWithRatio(int argc, char** argv, const RatioTarget& ratio);
// The same for several ratios of one run: one line each, exit 1 when any misses its target.
int runWithRatios(int argc, char** argv, const std::vector<RatioTarget>& ratios);

}  // namespace iw::bench
