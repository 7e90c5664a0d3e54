#pragma once
// The layer bitmap codec: 8-bit pixel buffers to run-length streams and back (format in
// rle_format.h). Buffers it hands out come from the C heap (malloc); the caller frees them.

#include "IwProcess/iwprocessglobal/rle_format.h"

#include <cstdint>

namespace notecore {

// Encodes pixelCount pixels into a new stream of exactly streamLength bytes in *stream,
// releasing a buffer *stream already holds first. Zero pixels give an empty (non-null) stream.
// On failure *stream is null and streamLength 0.
bool compresseDataByRLE(const unsigned char* pixels, std::uint64_t pixelCount, unsigned char** stream,
                        std::uint64_t& streamLength);

// Appends the pairs of a run of runLength pixels of the pixel value at out: the full
// 16384-pixel pairs, then at most one long and one short pair. Leaves runLength at its part
// below 16384, adds 2 to outLength per pair and returns the bytes appended. out must have room
// for 2 * (runLength / 16384 + 2) bytes.
std::uint64_t emitRunPairs(std::uint64_t& runLength, unsigned char pixel, unsigned char* out, std::uint64_t& outLength);

// The pixels the stream's complete pairs describe (an odd last byte is ignored).
bool getUncompresseDataLen(std::uint64_t& pixelCount, const unsigned char* stream, std::uint64_t streamLength);

// Decoders. Each fills the output (outputSize bytes) with 0xFF, then writes the pixels of
// every run that is not transparent. A stream whose runs reach past the output is decoded up
// to the output's end and gives false. No stream: false and the output untouched.
//
// The core of the three: decodes with the version's table into output, which the caller owns.
bool rleDecodeInto(RLE_VERSION version, unsigned char* output, std::uint64_t outputSize, const unsigned char* stream,
                   std::uint64_t streamLength);
// RLE_0 into a new buffer in *pixels (a buffer it already holds is released first). The buffers
// are the thread's page buffers (page_buffers.h): malloc'd, best released with
// releasePageBuffer.
bool uncompresseDataByRLE(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                          std::uint64_t streamLength);
// RLE_1 into a new buffer in *pixels (a buffer it already holds is released first).
bool uncompresseDataByRLE_1_to_14(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                                  std::uint64_t streamLength);
// RLE_1 into the caller's buffer *pixels, which it neither allocates nor releases.
bool uncompresseDataByRLEInto(unsigned char** pixels, std::uint64_t outputSize, const unsigned char* stream,
                              std::uint64_t streamLength);

// Legacy layers: zlib's one-shot uncompress into destination, which is first filled with 0xFF.
// 0 success, 8 no source, 9 zlib failure (logged with zlib's code).
int uncompressLayerData(unsigned char* destination, std::uint64_t destinationLength, const unsigned char* source,
                        std::uint64_t sourceLength);

}  // namespace notecore
