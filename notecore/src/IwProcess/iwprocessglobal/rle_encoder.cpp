// The run-length encoder of layer bitmaps.

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace notecore {
namespace {

constexpr std::uint64_t kGroupSize = 8;
static_assert(std::endian::native == std::endian::little, "groups are read with the leftmost pixel lowest");

std::uint64_t loadGroup(const unsigned char* pixels) {
    std::uint64_t group;
    std::memcpy(&group, pixels, sizeof group);
    return group;
}

unsigned char* appendPair(unsigned char* out, unsigned char code, std::uint64_t lengthByte) {
    out[0] = code;
    out[1] = static_cast<unsigned char>(lengthByte);
    return out + rle::kPairSize;
}

std::uint64_t broadcast(unsigned char value) { return value * 0x0101010101010101ULL; }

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

// The first pixel from index on that differs from pattern's byte, among the eight at index.
std::uint64_t firstDifference(std::uint64_t index, std::uint64_t difference) {
    return index + static_cast<std::uint64_t>(std::countr_zero(difference)) / 8;
}

// The end of the run that starts at start: eight pixels are compared at once (32 at once
// across long runs), and the first differing pixel of a group is found from the lowest set
// bit of the difference (pixels load little-endian, so the lowest byte is the leftmost pixel).
std::uint64_t runEnd(const unsigned char* pixels, std::uint64_t start, std::uint64_t pixelCount) {
    const unsigned char value = pixels[start];
    const std::uint64_t pattern = broadcast(value);
    std::uint64_t index = start + 1;
    // Strokes are a few pixels wide: most runs end within the first group.
    if (index + kGroupSize <= pixelCount) {
        if (const std::uint64_t difference = loadGroup(pixels + index) ^ pattern) return firstDifference(index, difference);
        index += kGroupSize;
    }
    constexpr std::uint64_t kWideStep = 4 * kGroupSize;
    while (index + kWideStep <= pixelCount &&
           ((loadGroup(pixels + index) ^ pattern) | (loadGroup(pixels + index + 8) ^ pattern) |
            (loadGroup(pixels + index + 16) ^ pattern) | (loadGroup(pixels + index + 24) ^ pattern)) == 0) {
        index += kWideStep;
    }
    for (; index + kGroupSize <= pixelCount; index += kGroupSize) {
        if (const std::uint64_t difference = loadGroup(pixels + index) ^ pattern) return firstDifference(index, difference);
    }
    while (index < pixelCount && pixels[index] == value) ++index;
    return index;
}

// Walks the pixels run by run into out, which has room for two bytes per pixel.
std::uint64_t encodeRuns(const unsigned char* pixels, std::uint64_t pixelCount, unsigned char* out) {
    std::uint64_t outLength = 0;
    for (std::uint64_t start = 0; start < pixelCount;) {
        const std::uint64_t end = runEnd(pixels, start, pixelCount);
        std::uint64_t run = end - start;
        appendRun(run, pixels[start], out + outLength, outLength);
        start = end;
    }
    return outLength;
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
    // Every pixel a run of its own is the longest stream; one allocation covers it.
    const bool tooLarge = pixelCount > std::numeric_limits<std::size_t>::max() / rle::kPairSize;
    auto* work = tooLarge ? nullptr : static_cast<unsigned char*>(std::malloc(std::max<std::uint64_t>(1, pixelCount * 2)));
    if (!work) {
        NOTE_LOG(ERROR) << (pixelCount % kGroupSize == 0 ? "compresseDataByRLE ori_dst_data_value malloc failed"
                                                         : "malloc ori_dst_data_value failed");
        return false;
    }
    const std::uint64_t length = encodeRuns(pixels, pixelCount, work);
    auto* result = static_cast<unsigned char*>(std::malloc(std::max<std::uint64_t>(1, length)));
    if (!result) {
        NOTE_LOG(ERROR) << "malloc dest_data failed";
        std::free(work);
        return false;
    }
    std::memcpy(result, work, length);
    std::free(work);
    *stream = result;
    streamLength = length;
    return true;
}

}  // namespace notecore
