// One legacy page converted to its portrait main layer (zlib stream of 1404 x 1888 16-bit
// pixels: decompress, map, quarter turn, crop, RLE) against zlib's uncompress of the same
// stream plus cv::rotate of a 1404 x 1888 8-bit image (target <= 3x).

#include "IwProcess/IwFileProcess/iwupdatefile/legacy_page_image.h"
#include "note_fixture/legacy_note.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Measures the legacy layer conversion against a baseline of zlib and OpenCV calls, with both
// sides unpacking the same compressed page. The page is packed once on first use, before either
// timing loop starts, and a conversion that fails ends the process.
constexpr double kTarget = 3.0;

const std::string& packedPage() {
    static const std::string packed = [] {
        const std::string pixels = iw::test::legacyPatternPixels();
        // The worst-case size for this input. compress2 replaces it with the number of bytes
        // written, and the string is cut to that below.
        uLongf length = compressBound(pixels.size());
        std::string bytes(length, '\0');
        if (compress2(reinterpret_cast<Bytef*>(bytes.data()), &length, reinterpret_cast<const Bytef*>(pixels.data()),
                      pixels.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
            std::abort();
        bytes.resize(length);
        return bytes;
    }();
    return packed;
}

void BM_UncompressAndRotateBaseline(benchmark::State& state) {
    const std::string& packed = packedPage();
    std::vector<unsigned char> pixels(notecore::legacy::kPixelBytes);
    // A plain white image stands in for the page, since the rotation's cost depends on size and
    // type, not on pixel values.
    const cv::Mat image(notecore::legacy::kRows, notecore::legacy::kColumns, CV_8UC1, cv::Scalar(255));
    cv::Mat turned;
    for (auto _ : state) {
        // Reset each time, as uncompress reads it as the buffer's capacity and overwrites it with
        // the unpacked length.
        uLongf length = pixels.size();
        uncompress(pixels.data(), &length, reinterpret_cast<const Bytef*>(packed.data()), packed.size());
        cv::rotate(image, turned, cv::ROTATE_90_CLOCKWISE);
        benchmark::DoNotOptimize(turned.data);
    }
}
BENCHMARK(BM_UncompressAndRotateBaseline)->Unit(benchmark::kMillisecond);

void BM_ConvertLegacyPage(benchmark::State& state) {
    const std::string& packed = packedPage();
    // Declared outside the loop, so their capacity can be reused between iterations.
    std::vector<unsigned char> pixels, rle;
    for (auto _ : state) {
        if (notecore::legacy::legacyLayerToRle(reinterpret_cast<const unsigned char*>(packed.data()), packed.size(),
                                               pixels, rle) != 0)
            std::abort();
        benchmark::DoNotOptimize(rle.data());
    }
}
BENCHMARK(BM_ConvertLegacyPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The names carry no suffix because neither benchmark sets iterations, repetitions or a time
    // mode.
    return iw::bench::runWithRatio(argc, argv,
                                   {"BM_UncompressAndRotateBaseline", "BM_ConvertLegacyPage",
                                    "legacy page conversion / uncompress + rotate baseline", kTarget});
}
