// The run-length encoder of layer bitmaps.

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace notecore {
namespace {

constexpr std::uint64_t kGroupSize = 8;
// The first buffer holds a stream of one pair per 32 pixels (handwriting needs about one per
// 40); a denser stream grows it.
constexpr std::uint64_t kFirstCapacityPixelsPerByte = 16;

unsigned char* appendPair(unsigned char* out, unsigned char code, std::uint64_t lengthByte) {
    out[0] = code;
    out[1] = static_cast<unsigned char>(lengthByte);
    return out + rle::kPairSize;
}

// The pairs of one run (see emitRunPairs); inlined into the encoder's walk.
inline std::uint64_t appendRun(std::uint64_t& runLength, unsigned char pixel, unsigned char* out, std::uint64_t& outLength) {
    const unsigned char code = rle::kCodeTable[pixel];
    if (runLength < rle::kShortRunMax) {  // the usual run inside handwriting: one short pair
        if (runLength == 0) return 0;
        appendPair(out, code, runLength - 1);
        runLength = 0;
        outLength += rle::kPairSize;
        return rle::kPairSize;
    }
    unsigned char* position = out;
    for (; runLength >= rle::kLongRunMax; runLength -= rle::kLongRunMax) {
        position = appendPair(position, code, 0xFF);
    }
    const std::uint64_t steps = runLength / rle::kLongRunUnit;
    if (steps > 0) position = appendPair(position, code, rle::kLongRunBit | (steps - 1));
    const std::uint64_t rest = runLength % rle::kShortRunMax;
    if (rest > 0) position = appendPair(position, code, rest - 1);
    const auto appended = static_cast<std::uint64_t>(position - out);
    outLength += appended;
    return appended;
}

// The grown stream: room for the pairs of any one run is made before it is appended.
struct StreamBuffer {
    unsigned char* data = nullptr;
    std::uint64_t capacity = 0;
    std::uint64_t length = 0;

    bool reserve(std::uint64_t needed) {
        if (needed <= capacity) return true;
        const std::uint64_t grown = std::max(needed, capacity * 2);
        auto* moved = static_cast<unsigned char*>(std::realloc(data, grown));
        if (!moved) return false;
        data = moved;
        capacity = grown;
        return true;
    }
    bool append(std::uint64_t runLength, unsigned char pixel) {
        if (!reserve(length + rle::kPairSize * (runLength / rle::kLongRunMax + 2))) return false;
        appendRun(runLength, pixel, data + length, length);
        return true;
    }
};

constexpr std::uint64_t kBlockSize = 64;

// Bit k is set where pixels[k] differs from pixels[k - 1], for the 64 pixels at pixels.
std::uint64_t blockTransitions(const unsigned char* pixels) {
#if defined(__SSE2__)
    const auto equalTo = [pixels](int offset) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + offset));
        const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + offset - 1));
        return _mm_cmpeq_epi8(current, previous);
    };
    const __m128i equal0 = equalTo(0), equal1 = equalTo(16), equal2 = equalTo(32), equal3 = equalTo(48);
    // Blank paper: one test for the whole block.
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(equal0, equal1), _mm_and_si128(equal2, equal3))) == 0xFFFF) return 0;
    const auto bits = [](__m128i equal) { return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(equal))}; };
    return ~(bits(equal0) | bits(equal1) << 16 | bits(equal2) << 32 | bits(equal3) << 48);
#else
    std::uint64_t transitions = 0;
    for (int k = 0; k < static_cast<int>(kBlockSize); ++k) transitions |= std::uint64_t{pixels[k] != pixels[k - 1]} << k;
    return transitions;
#endif
}

// Walks the pixels run by run into out: the run ends of 64 pixels are found at once as a bit
// mask of the places where a pixel differs from the one before it, so a long run of blank
// paper costs one comparison per block and a short run of ink one bit of the mask.
bool encodeRuns(const unsigned char* pixels, std::uint64_t pixelCount, StreamBuffer& out) {
    if (pixelCount == 0) return true;
    std::uint64_t start = 0;
    std::uint64_t index = 1;
    for (; index + kBlockSize <= pixelCount; index += kBlockSize) {
        for (std::uint64_t ends = blockTransitions(pixels + index); ends != 0; ends &= ends - 1) {
            const std::uint64_t end = index + static_cast<std::uint64_t>(std::countr_zero(ends));
            if (!out.append(end - start, pixels[start])) return false;
            start = end;
        }
    }
    for (; index < pixelCount; ++index) {
        if (pixels[index] == pixels[index - 1]) continue;
        if (!out.append(index - start, pixels[start])) return false;
        start = index;
    }
    return out.append(pixelCount - start, pixels[start]);
}

}  // namespace

std::uint64_t emitRunPairs(std::uint64_t& runLength, unsigned char pixel, unsigned char* out, std::uint64_t& outLength) {
    return appendRun(runLength, pixel, out, outLength);
}

bool compresseDataByRLE(const unsigned char* pixels, std::uint64_t pixelCount, unsigned char** stream,
                        std::uint64_t& streamLength) {
    std::free(*stream);
    *stream = nullptr;
    streamLength = 0;
    // Every pixel a run of its own is the longest stream; a count whose longest stream cannot
    // be addressed is refused before any pixel is read.
    const bool tooLarge = pixelCount > std::numeric_limits<std::size_t>::max() / rle::kPairSize;
    StreamBuffer out;
    if (tooLarge || !out.reserve(pixelCount / kFirstCapacityPixelsPerByte + 64)) {
        NOTE_LOG(ERROR) << (pixelCount % kGroupSize == 0 ? "compresseDataByRLE ori_dst_data_value malloc failed"
                                                         : "malloc ori_dst_data_value failed");
        return false;
    }
    if (!encodeRuns(pixels, pixelCount, out)) {
        NOTE_LOG(ERROR) << "malloc dest_data failed";
        std::free(out.data);
        return false;
    }
    // Shrinking to the stream's length keeps the buffer where it is.
    auto* result = static_cast<unsigned char*>(std::realloc(out.data, std::max<std::uint64_t>(1, out.length)));
    *stream = result ? result : out.data;
    streamLength = out.length;
    return true;
}

}  // namespace notecore
