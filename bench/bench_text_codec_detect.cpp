// Charset detection of whole files through the text codec binding (simple::*, serialisation
// included): 4 MB and 64 MB of random bytes, the input that cost the detectors most, must each
// be answered within kLimitSeconds. The detector sees a bounded sample of the bytes, so the
// time left is the bytes' way through the bridge.

#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_errors.h"
#include "text_codec_binding/text_codec_lib.h"

#include "support/ratio_main.h"
#include "support/text_codec_ready.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <random>

namespace {

constexpr double kLimitSeconds = 0.5;

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937_64 random(61);
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
}

void Detection_RandomBytes(benchmark::State& state) {
    const QByteArray bytes = randomBytes(state.range(0) * 1024 * 1024);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        try {
            benchmark::DoNotOptimize(text_codec::simple::detectEncodingOnly(bytes).confidence);
        } catch (const text_codec::TextCodecLibraryError&) {
            // Nothing recognised is an answer too.
        }
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_seconds"] = slowest;
}
BENCHMARK(Detection_RandomBytes)->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (!iw::bench::textCodecReady()) return 1;
    return iw::bench::runWithRatios(
        argc, argv, {},
        {{"Detection_RandomBytes/4/iterations:5", "slowest_seconds", "detection of 4 MB random bytes, slowest (s)",
          kLimitSeconds},
         {"Detection_RandomBytes/64/iterations:5", "slowest_seconds", "detection of 64 MB random bytes, slowest (s)",
          kLimitSeconds}});
}
