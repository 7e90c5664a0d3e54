#pragma once
// The two figures of a benchmark whose measured side runs OpenCV's parallel loops. Its
// argument is the number of cores: 1 sets OpenCV to one thread, to be judged against memcpy on
// one core; allCores() lets OpenCV use every core it would by default, to be judged against a
// memcpy of the same bytes split over as many threads (OpenCV's own, so both sides pay the same
// hand-out to its workers).
//
//     BENCHMARK(BM_Composite)->Arg(1)->Arg(iw::bench::allCores());
//     void BM_Composite(benchmark::State& state) { iw::bench::useCores(state); ... }

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace iw::bench {

// OpenCV's thread count before any benchmark changed it.
inline int allCores() {
    static const int cores = cv::getNumThreads();
    return cores;
}

inline void useCores(benchmark::State& state) {
    allCores();
    cv::setNumThreads(static_cast<int>(state.range(0)));
}

// The name a benchmark registered with ->Arg(cores)->UseRealTime()->Repetitions(5) reports.
inline std::string coresRun(const char* benchmark, int cores) {
    return std::string(benchmark) + "/" + std::to_string(cores) + "/repeats:5/real_time";
}

// memcpy of bytes per iteration, split into one stripe per core; one untimed copy first warms
// the caches and OpenCV's workers.
inline void copyBytesOnCores(benchmark::State& state, std::size_t bytes) {
    useCores(state);
    const int stripes = static_cast<int>(state.range(0));
    const std::vector<unsigned char> source(bytes, 0x5A);
    std::vector<unsigned char> target(bytes);
    const auto copy = [&] {
        cv::parallel_for_(cv::Range(0, stripes), [&](const cv::Range& range) {
            for (int stripe = range.start; stripe < range.end; ++stripe) {
                const std::size_t begin = bytes * std::size_t(stripe) / std::size_t(stripes);
                const std::size_t end = bytes * std::size_t(stripe + 1) / std::size_t(stripes);
                std::memcpy(target.data() + begin, source.data() + begin, end - begin);
            }
        }, stripes);
    };
    copy();
    for (auto _ : state) {
        copy();
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace iw::bench
