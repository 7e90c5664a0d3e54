#pragma once
// The baseline of benchmarks judged against moving their data once: one memcpy of the given
// number of bytes per iteration.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace iw::bench {

inline void copyBytesEachIteration(benchmark::State& state, std::size_t bytes) {
    const std::vector<unsigned char> source(bytes, 0x5A);
    std::vector<unsigned char> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace iw::bench
