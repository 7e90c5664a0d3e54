#pragma once
// A read-only stream over bytes it holds until it is closed: fread, fseek and ftell work as on
// the file, and a read of bytes that cannot be had sets the stream's error; it has no descriptor
// (fileno gives -1). A thread keeps the memory streams closed through closeStream and hands them
// out again over new bytes, since glibc makes and ends every stream under one lock that a
// search's threads would wait on; one closed with std::fclose instead is simply gone.

#include <cstddef>
#include <cstdio>
#include <memory>

namespace notecore {

// A stream asks its bytes for no more than the rest of the span of this size its position lies
// in: a buffer fill after a seek asks for the bytes the reader is at, not the span after them,
// which bytes fetched as they are read would fetch for nothing.
inline constexpr std::size_t kStreamReadSpan = 4096;

// What a memory stream reads: bytes of a fixed size, held whole or fetched as they are read.
class StreamBytes {
public:
    virtual ~StreamBytes() = default;
    virtual std::size_t size() const = 0;
    // Copies the length bytes at offset (all within size) into into; false, with errno set, when
    // they cannot be had.
    virtual bool copy(char* into, std::size_t length, std::size_t offset) const = 0;
};

// None when the stream cannot be made.
std::FILE* openMemoryStream(std::shared_ptr<const StreamBytes> bytes);

// The bytes a memory stream this thread opened reads, while it is open; none for any other
// stream.
const StreamBytes* bytesOfStream(std::FILE* stream);

// Closes any stream as std::fclose does; a memory stream of this thread is kept for reuse.
int closeStream(std::FILE* stream);

}  // namespace notecore
