// The layer codec on a 1404 x 1872 page, handwritten (about 4 % ink) and empty. Decoding with
// RLE_0 into an existing buffer is measured against memset of the same 2,628,288 bytes
// (target <= 2.5x: one read of the stream and one write of the page), encoding against memcpy
// of them (target <= 5x). The repetitions of all run interleaved and each ratio takes each
// side's fastest; the program runs again pinned to one CPU (pinned_rerun.h).

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "note_fixture/handwritten_layer.h"

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1404;
constexpr int kHeight = 1872;
// The cast comes before the multiplication, so the product is formed in std::size_t. A pixel takes
// one byte, which lets kPixels serve as buffer size, copy length and decoded length alike.
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
constexpr double kDecodeTarget = 2.5;
constexpr double kEncodeTarget = 5.0;
constexpr int kRepetitions = 10;

// The two members belong together: stream is the encoding of pixels, so BM_Decode can compare what
// it decodes with pixels.
struct Layer {
    std::string pixels;
    std::string stream;
};

// Copies the encoder's buffer into a string and releases it with std::free, so the caller owns
// nothing raw. The length goes to the string constructor because the stream may hold zero bytes,
// at which a plain C-string copy would stop. A failed encode aborts, as there is no benchmark
// state here to report it to.
std::string encodeOnce(const std::string& pixels) {
    unsigned char* stream = nullptr;
    std::uint64_t length = 0;
    if (!notecore::compresseDataByRLE(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size(), &stream, length)) {
        std::abort();
    }
    std::string bytes(reinterpret_cast<const char*>(stream), length);
    std::free(stream);
    return bytes;
}

// Both layers are built on the first call, whichever kind is asked for, and live until the program
// ends. main calls this while it builds the ratio texts, so neither the drawing nor the first
// encoding falls into a timed loop. Kind 0 is the handwritten layer; any other value gives the
// empty one.
const Layer& layer(int kind) {
    static const Layer handwritten = [] {
        Layer built{iw::test::handwrittenLayer(kWidth, kHeight, 7), {}};
        built.stream = encodeOnce(built.pixels);
        return built;
    }();
    static const Layer empty = [] {
        Layer built{std::string(kPixels, '\xFF'), {}};
        built.stream = encodeOnce(built.pixels);
        return built;
    }();
    return kind == 0 ? handwritten : empty;
}

const char* kindName(int kind) { return kind == 0 ? "handwritten" : "empty"; }

void BM_MemsetBaseline(benchmark::State& state) {
    std::vector<unsigned char> buffer(kPixels);
    for (auto _ : state) {
        std::memset(buffer.data(), 0xFF, buffer.size());
        // Tells the compiler that memory may be read here, which guards the fills, whose result
        // nothing uses, against being optimized away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::string& source = layer(0).pixels;
    std::vector<unsigned char> buffer(kPixels);
    for (auto _ : state) {
        std::memcpy(buffer.data(), source.data(), buffer.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_Decode(benchmark::State& state) {
    const Layer& source = layer(static_cast<int>(state.range(0)));
    // The vector zero-fills its bytes before the loop, so the first touch of the buffer's memory
    // is not part of the decoding time.
    std::vector<unsigned char> buffer(kPixels);
    const auto* stream = reinterpret_cast<const unsigned char*>(source.stream.data());
    for (auto _ : state) {
        if (!notecore::rleDecodeInto(notecore::RLE_0, buffer.data(), kPixels, stream, source.stream.size())) std::abort();
        benchmark::ClobberMemory();
    }
    // Compared after the loop, outside the timing. Each iteration overwrites the same buffer, so
    // this checks the last decode.
    if (std::memcmp(buffer.data(), source.pixels.data(), kPixels) != 0) state.SkipWithError("decoded pixels differ");
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_Encode(benchmark::State& state) {
    const Layer& source = layer(static_cast<int>(state.range(0)));
    const auto* pixels = reinterpret_cast<const unsigned char*>(source.pixels.data());
    for (auto _ : state) {
        // The encoder hands out a new buffer on each call, so its allocation and the std::free
        // below are timed too, while the memcpy baseline writes into a buffer that already exists.
        unsigned char* stream = nullptr;
        std::uint64_t length = 0;
        if (!notecore::compresseDataByRLE(pixels, kPixels, &stream, length)) std::abort();
        benchmark::DoNotOptimize(stream);
        std::free(stream);
    }
    // Taken from the stored stream of the layer, not from the buffers of the loop, which are freed
    // by now.
    state.counters["stream_bytes"] = static_cast<double>(source.stream.size());
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// Builds the name under which the library reports a repeated benchmark: "BM_Decode/0" becomes
// "BM_Decode/0/repeats:10". It must follow kRepetitions, or the ratios would name runs that do not
// exist.
std::string repeated(const std::string& name) { return name + "/repeats:" + std::to_string(kRepetitions); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<iw::bench::RatioTarget> ratios;
    // The kinds 0 and 1 are the same values as the Arg(0) and Arg(1) of the registrations, and
    // they form the name suffix. Two kinds with a decode and an encode ratio give four ratios.
    for (int kind = 0; kind < 2; ++kind) {
        const std::string layerText = std::string(kindName(kind)) + " layer (stream " +
                                      std::to_string(layer(kind).stream.size()) + " bytes)";
        const std::string suffix = "/" + std::to_string(kind);
        ratios.push_back({repeated("BM_MemsetBaseline"), repeated("BM_Decode" + suffix), layerText + ": decode / memset",
                          kDecodeTarget});
        ratios.push_back({repeated("BM_MemcpyBaseline"), repeated("BM_Encode" + suffix), layerText + ": encode / memcpy",
                          kEncodeTarget});
    }
    // The lambda holds argc, argv and ratios by reference, which is sound because all three live
    // until main returns.
    return iw::bench::alsoPinned(argc, argv, [&] { return iw::bench::runInterleavedWithRatios(argc, argv, ratios); });
}
