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

// Writes a short pair's run (up to 128 pixels) as fixed stores: 16 bytes at at, then 64 bytes
// from the next 16-byte boundary past at, 64 more for a run over 64. Most runs of a handwritten
// page (a stroke's width, the gap to the next stroke) take the first two alone, with no call and
// no branch on their length, and the aligned stores never straddle a cache line. The bytes
// stored past the run belong to later runs, which the decoder writes after it; nothing is read
// back. The output must have room for 144 bytes at at.
void writeShortRun(unsigned char* at, unsigned char lengthByte, unsigned char value) {
    constexpr std::uint64_t kStore = 16;
    constexpr std::uint64_t kHalf = rle::kShortRunMax / 2;
    std::memset(at, value, kStore);
    unsigned char* const aligned = at + (kStore - reinterpret_cast<std::uintptr_t>(at) % kStore);
    std::memset(aligned, value, kHalf);
    if (lengthByte >= kHalf) std::memset(aligned + kHalf, value, kHalf);
}

// Writes the runs in order, then what the stream leaves of the output transparent: each byte
// of the page once from memory (a prefill followed by the inked runs fetched the inked rows of a
// page-sized buffer a second time). While the output has room for the longest pair no run can
// reach past it, so those pairs are written without a bounds check; the last ones are written
// exactly and stop at the output's end, which the last run fills: a stream describing more
// pixels is damaged.
bool decodeInto(unsigned char* output, std::uint64_t outputSize, const unsigned char* stream,
                std::uint64_t streamLength, const rle::ByteTable& table) {
    const unsigned char* pair = stream;
    const unsigned char* const end = stream + streamLength / rle::kPairSize * rle::kPairSize;
    // The runs starting before roomyEnd have room for the longest pair.
    unsigned char* at = output;
    unsigned char* const roomyEnd = output + (outputSize >= rle::kLongRunMax ? outputSize - rle::kLongRunMax + 1 : 0);
    for (; pair != end && at < roomyEnd; pair += rle::kPairSize) {
        const unsigned char value = table[pair[0]];
        const unsigned char lengthByte = pair[1];
        if (lengthByte & rle::kLongRunBit) {
            const std::uint64_t run = runLengthOf(lengthByte);
            std::memset(at, value, run);
            at += run;
        } else {
            writeShortRun(at, lengthByte, value);
            at += lengthByte + 1;
        }
    }
    auto position = static_cast<std::uint64_t>(at - output);
    for (; pair != end; pair += rle::kPairSize) {
        const std::uint64_t run = runLengthOf(pair[1]);
        const std::uint64_t room = outputSize - position;
        std::memset(output + position, table[pair[0]], std::min(run, room));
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
