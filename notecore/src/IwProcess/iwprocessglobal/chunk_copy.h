#pragma once
// The pieces every file copy of the library is made of: the length of a source stream, the
// 4-byte length word in front of a copied block, and the loop that moves a known number of
// bytes 1 MiB at a time. Each logs its own failure.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace notecore {

inline constexpr std::size_t kCopyChunkSize = 1048576;

// The position of the end of the file; the stream is left there.
std::optional<std::int64_t> streamLength(std::FILE* file);

// length as a little-endian int32 at the destination's position; refuses a length that is no
// int32 ("file will larger than 2G").
bool writeLengthWord(IwStream& destination, std::int64_t length, WritePosition position);

// Copies exactly length bytes from source at sourceOffset to destination at destinationOffset,
// writing with position, and leaves the destination after them. A source that ends before
// length bytes came fails the copy: a short read is never taken for the end.
bool copyChunks(std::FILE* source, std::int64_t sourceOffset, IwStream& destination, std::int64_t destinationOffset,
                std::int64_t length, WritePosition position);

}  // namespace notecore
