#pragma once
// The frame of a seeded reliability program, outside ctest:
//   <program> --seeds <n> [--from <s>] [--jobs <j>]   seeds s to s+n-1 (s is 1 unless given; j at
//                                                    once, each in a child of this program)
//   <program> --seed <n>                             that one seed (the replay of a failure)
// A failed seed prints its report and the replay command; the end is "<n> passed, <m> failed",
// and the exit status is 1 when a seed failed (2 for bad arguments). With --jobs the seeds'
// outputs come in seed order, as without it. The program's stores live in a folder of its own.

#include <QString>

#include <cstdint>
#include <functional>

namespace iw::bench {

struct SeedResult {
    bool passed = false;
    QString report;  // on a failure: the seed, what it did and what failed
};

// Runs the seeds through run, on the application object this makes.
int runSeedProgram(int argc, char** argv, std::function<SeedResult(std::uint64_t seed)> run);

}  // namespace iw::bench
