// The run-length decoders of layer bitmaps, over one decoding core.

#include "IwProcess/iwprocessglobal/rle_codec.h"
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

// Prefills the output once, then writes only the runs that are not transparent. Stops at the
// output's end: a stream describing more pixels is damaged.
bool decodeInto(unsigned char* output, std::uint64_t outputSize, const unsigned char* stream,
                std::uint64_t streamLength, const rle::ByteTable& table) {
    std::memset(output, rle::kTransparent, outputSize);
    std::uint64_t position = 0;
    const std::uint64_t pairs = streamLength / rle::kPairSize;
    for (std::uint64_t pair = 0; pair < pairs; ++pair) {
        const unsigned char value = table[stream[pair * rle::kPairSize]];
        const std::uint64_t run = runLengthOf(stream[pair * rle::kPairSize + 1]);
        const std::uint64_t room = outputSize - position;
        if (value != rle::kTransparent) std::memset(output + position, value, std::min(run, room));
        if (run > room) {
            std::uint64_t described = 0;
            getUncompresseDataLen(described, stream, streamLength);
            NOTE_LOG(ERROR) << "rle stream runs past the output, stream pixels: " << described
                            << " output size: " << outputSize;
            return false;
        }
        position += run;
    }
    return true;
}

bool decodeAllocating(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                      std::uint64_t streamLength, const rle::ByteTable& table) {
    if (!stream) {
        NOTE_LOG(ERROR) << "src_data_value nullptr";
        return false;
    }
    std::free(*pixels);
    *pixels = static_cast<unsigned char*>(std::malloc(std::max<std::uint64_t>(1, outputSize)));
    if (!*pixels) {
        NOTE_LOG(ERROR) << "dst_data_value malloc fail";
        return false;
    }
    return decodeInto(*pixels, outputSize, stream, streamLength, table);
}

}  // namespace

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
    return decodeAllocating(pixels, outputSize, stream, streamLength, rle::kCodeTable);
}

bool uncompresseDataByRLE_1_to_14(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                                  std::uint64_t streamLength) {
    return decodeAllocating(pixels, outputSize, stream, streamLength, rle::kOldCodeTable);
}

bool uncompresseDataByRLEInto(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                              std::uint64_t streamLength) {
    if (!stream) {
        NOTE_LOG(ERROR) << "src_data_value nullptr";
        return false;
    }
    if (!pixels || !*pixels) {
        NOTE_LOG(ERROR) << "dst_data_value malloc fail";
        return false;
    }
    return decodeInto(*pixels, outputSize, stream, streamLength, rle::kOldCodeTable);
}

}  // namespace notecore
