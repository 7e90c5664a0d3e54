// The run-length encoder of layer bitmaps.

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace notecore {
namespace {

constexpr std::uint64_t kGroupSize = 8;

bool isFastRunValue(unsigned char value) {
    return std::find(rle::kFastRunValues.begin(), rle::kFastRunValues.end(), value) != rle::kFastRunValues.end();
}

std::uint64_t broadcast(unsigned char value) { return value * 0x0101010101010101ULL; }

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

// Walks the pixels run by run into out, which has room for two bytes per pixel. With groups,
// an aligned group of eight bytes that all equal a common run value lengthens the run at once.
std::uint64_t encodeRuns(const unsigned char* pixels, std::uint64_t pixelCount, bool groups, unsigned char* out) {
    std::uint64_t outLength = 0;
    unsigned char value = pixels[0];
    std::uint64_t run = 0;
    bool fastValue = groups && isFastRunValue(value);
    for (std::uint64_t index = 0; index < pixelCount;) {
        if (fastValue && index % kGroupSize == 0 && loadGroup(pixels + index) == broadcast(value)) {
            run += kGroupSize;
            index += kGroupSize;
            continue;
        }
        if (pixels[index] != value) {
            emitRunPairs(run, value, out + outLength, outLength);
            value = pixels[index];
            fastValue = groups && isFastRunValue(value);
            run = 0;
        }
        ++run;
        ++index;
    }
    emitRunPairs(run, value, out + outLength, outLength);
    return outLength;
}

}  // namespace

std::uint64_t emitRunPairs(std::uint64_t& runLength, unsigned char pixel, unsigned char* out, std::uint64_t& outLength) {
    const unsigned char code = rle::kCodeTable[pixel];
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

bool compresseDataByRLE(const unsigned char* pixels, std::uint64_t pixelCount, unsigned char** stream,
                        std::uint64_t& streamLength) {
    std::free(*stream);
    *stream = nullptr;
    streamLength = 0;
    const bool groups = pixelCount % kGroupSize == 0;
    // Every pixel a run of its own is the longest stream; one allocation covers it.
    const bool tooLarge = pixelCount > std::numeric_limits<std::size_t>::max() / rle::kPairSize;
    auto* work = tooLarge ? nullptr : static_cast<unsigned char*>(std::malloc(std::max<std::uint64_t>(1, pixelCount * 2)));
    if (!work) {
        NOTE_LOG(ERROR) << (groups ? "compresseDataByRLE ori_dst_data_value malloc failed" : "malloc ori_dst_data_value failed");
        return false;
    }
    const std::uint64_t length = pixelCount == 0 ? 0 : encodeRuns(pixels, pixelCount, groups, work);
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
