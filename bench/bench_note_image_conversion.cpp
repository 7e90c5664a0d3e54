// ImageUtils::loadImage of one 1404 x 1872 library picture (one copy into an owned image)
// against memcpy of the same 10,513,152 bytes. Target <= 1.5x.

#include "note_ffi/utils/image_utils.h"

#include "support/memcpy_baseline.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times building a QImage from a raw pixel record against a plain copy of as many bytes, then
// passes both benchmark names and the limit to the ratio runner.
constexpr int kWidth = 1404;
constexpr int kHeight = 1872;
constexpr std::size_t kPictureBytes = std::size_t(kWidth) * kHeight * 4;
constexpr double kConversionTarget = 1.5;

void BM_MemcpyBaseline(benchmark::State& state) { iw::bench::copyBytesEachIteration(state, kPictureBytes); }
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_LoadImage(benchmark::State& state) {
    // One 32-bit element per pixel, 2,628,288 in all; the vector owns them and must outlive the
    // loop, since the record holds only a pointer.
    std::vector<std::uint32_t> pixels(kPictureBytes / 4, 0x5A5A5A5Au);
    CNoteImage record{};
    record.pixel = pixels.data();
    record.width = kWidth;
    record.height = kHeight;
    record.status = 1;
    for (auto _ : state) {
        QImage image = iw::ImageUtils::loadImage(record);
        // constBits does not detach, so reading the pointer adds no second copy to the timing.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LoadImage)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // The suffixes come from Repetitions(5) and UseRealTime, so changing a registration means
    // changing its name here.
    return iw::bench::runWithRatio(argc, argv,
                                   {"BM_MemcpyBaseline/repeats:5/real_time", "BM_LoadImage/repeats:5/real_time",
                                    "loadImage of a page picture / memcpy of its bytes", kConversionTarget});
}
