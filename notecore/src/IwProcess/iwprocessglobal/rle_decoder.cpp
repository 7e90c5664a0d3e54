// The run-length decoders of layer bitmaps, over one decoding core.

#include "IwProcess/iwprocessglobal/rle_codec.h"

#include "IwProcess/iwgenericsfunction/page_buffers.h"
#include "log/note_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace notecore {
namespace {

std::uint64_t runLengthOf(unsigned char lengthByte) {
    if (lengthByte & rle::kLongRunBit) return ((lengthByte & rle::kLengthMask) + 1) * rle::kLongRunUnit;
    return std::uint64_t{lengthByte} + 1;
}

const rle::ByteTable& tableOf(RLE_VERSION version) { return version == RLE_1 ? rle::kOldCodeTable : rle::kCodeTable; }

// Sets the run's pixels to value. Runs of up to eight pixels (the width of a stroke) are one
// masked 8-byte store when the output has room, which keeps the bytes after the run.
void fillRun(unsigned char* at, std::uint64_t run, std::uint64_t room, unsigned char value) {
    constexpr std::uint64_t kGroup = 8;
    if (run < kGroup && room >= kGroup) {
        const std::uint64_t mask = (std::uint64_t{1} << (8 * run)) - 1;
        std::uint64_t group;
        std::memcpy(&group, at, kGroup);
        group = (group & ~mask) | (value * 0x0101010101010101ULL & mask);
        std::memcpy(at, &group, kGroup);
        return;
    }
    std::memset(at, value, std::min(run, room));
}

// Writes the runs in order, then what the stream leaves of the output transparent: each byte
// once (a prefill followed by the inked runs fetched the inked rows of a page-sized buffer a
// second time). A run's masked store may read bytes after it, which later runs or the tail
// overwrite. Stops at the output's end, which the last run fills: a stream describing more
// pixels is damaged.
bool decodeInto(unsigned char* output, std::uint64_t outputSize, const unsigned char* stream,
                std::uint64_t streamLength, const rle::ByteTable& table) {
    std::uint64_t position = 0;
    const std::uint64_t pairs = streamLength / rle::kPairSize;
    for (std::uint64_t pair = 0; pair < pairs; ++pair) {
        const unsigned char value = table[stream[pair * rle::kPairSize]];
        const std::uint64_t run = runLengthOf(stream[pair * rle::kPairSize + 1]);
        const std::uint64_t room = outputSize - position;
        fillRun(output + position, run, room, value);
        if (run > room) {
            std::uint64_t described = 0;
            getUncompresseDataLen(described, stream, streamLength);
            NOTE_LOG(ERROR) << "rle stream runs past the output, stream pixels: " << described
                            << " output size: " << outputSize;
            return false;
        }
        position += run;
    }
    std::memset(output + position, rle::kTransparent, outputSize - position);
    return true;
}

bool decodeAllocating(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                      std::uint64_t streamLength, RLE_VERSION version) {
    if (!stream) {
        NOTE_LOG(ERROR) << "src_data_value nullptr";
        return false;
    }
    releasePageBuffer(*pixels);
    *pixels = static_cast<unsigned char*>(takePageBuffer(outputSize));
    if (!*pixels) {
        NOTE_LOG(ERROR) << "dst_data_value malloc fail";
        return false;
    }
    return decodeInto(*pixels, outputSize, stream, streamLength, tableOf(version));
}

}  // namespace

bool rleDecodeInto(RLE_VERSION version, unsigned char* output, std::uint64_t outputSize, const unsigned char* stream,
                   std::uint64_t streamLength) {
    if (!stream) {
        NOTE_LOG(ERROR) << "src_data_value nullptr";
        return false;
    }
    if (!output) {
        NOTE_LOG(ERROR) << "dst_data_value malloc fail";
        return false;
    }
    return decodeInto(output, outputSize, stream, streamLength, tableOf(version));
}

bool getUncompresseDataLen(std::uint64_t& pixelCount, const unsigned char* stream, std::uint64_t streamLength) {
    if (!stream) {
        NOTE_LOG(ERROR) << "src_data_value nullptr";
        return false;
    }
    std::uint64_t total = 0;
    for (std::uint64_t offset = 1; offset < streamLength; offset += rle::kPairSize) total += runLengthOf(stream[offset]);
    pixelCount = total;
    return true;
}

bool uncompresseDataByRLE(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                          std::uint64_t streamLength) {
    return decodeAllocating(pixels, outputSize, stream, streamLength, RLE_0);
}

bool uncompresseDataByRLE_1_to_14(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                                  std::uint64_t streamLength) {
    return decodeAllocating(pixels, outputSize, stream, streamLength, RLE_1);
}

bool uncompresseDataByRLEInto(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                              std::uint64_t streamLength) {
    return rleDecodeInto(RLE_1, pixels ? *pixels : nullptr, outputSize, stream, streamLength);
}

}  // namespace notecore
