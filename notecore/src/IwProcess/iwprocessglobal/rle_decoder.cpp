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

// Sets the run's pixels to value. A short pair's run (up to 128 pixels) is, when the output has
// room for 128, 64 bytes of fixed 16-byte stores, 64 more for a run over 64: most runs of a
// handwritten page (a stroke's width, the gap to the next stroke) take the first alone, without
// a call or a branch on their length. The bytes stored past the run belong to later runs, which
// the decoder writes after it; nothing is read back. Long runs go to memset.
void fillRun(unsigned char* at, std::uint64_t run, std::uint64_t room, unsigned char value) {
    constexpr std::uint64_t kStore = 16;
    constexpr std::uint64_t kHalf = rle::kShortRunMax / 2;
    if (run <= rle::kShortRunMax && room >= rle::kShortRunMax) {
        unsigned char group[kStore];
        std::memset(group, value, kStore);
        for (std::uint64_t offset = 0; offset < kHalf; offset += kStore) std::memcpy(at + offset, group, kStore);
        if (run > kHalf)
            for (std::uint64_t offset = kHalf; offset < rle::kShortRunMax; offset += kStore) std::memcpy(at + offset, group, kStore);
        return;
    }
    std::memset(at, value, std::min(run, room));
}

// Writes the runs in order, then what the stream leaves of the output transparent: each byte
// of the page once from memory (a prefill followed by the inked runs fetched the inked rows of a
// page-sized buffer a second time). A short run's store may reach past it, into bytes the later
// runs or the tail write in their turn. Stops at the output's end, which the last run fills: a stream describing more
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
