#pragma once
// A read-only stream over bytes in memory, which it holds until it is closed: fread, fseek and
// ftell work as on the file; it has no descriptor (fileno gives -1). A thread keeps the memory
// streams closed through closeStream and hands them out again over new bytes, since glibc makes
// and ends every stream under one lock that a search's threads would wait on; one closed with
// std::fclose instead is simply gone.

#include <cstddef>
#include <cstdio>
#include <memory>

namespace notecore {

// Bytes of a fixed size, left unset when made: a whole file is read into them at once, and
// zeroing them first would write every byte twice.
class ByteBlock {
public:
    explicit ByteBlock(std::size_t size) : data_(new char[size]), size_(size) {}

    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

// None when the stream cannot be made.
std::FILE* openMemoryStream(std::shared_ptr<const ByteBlock> bytes);

// Closes any stream as std::fclose does; a memory stream of this thread is kept for reuse.
int closeStream(std::FILE* stream);

}  // namespace notecore
