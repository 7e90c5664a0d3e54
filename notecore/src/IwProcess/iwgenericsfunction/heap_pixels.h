#pragma once
// A pixel buffer from the C heap, as the layer decoders hand them out and take them back: the
// decoders release the buffer in the slot and put a new one there, so the slot is the only
// owner. Buffers are the thread's page buffers (page_buffers.h), reused by the next render.

#include "IwProcess/iwgenericsfunction/page_buffers.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace notecore {

class HeapPixels {
public:
    HeapPixels() = default;
    HeapPixels(const HeapPixels&) = delete;
    HeapPixels& operator=(const HeapPixels&) = delete;
    HeapPixels(HeapPixels&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
    HeapPixels& operator=(HeapPixels&& other) noexcept {
        std::swap(data_, other.data_);
        return *this;
    }
    ~HeapPixels() { releasePageBuffer(data_); }

    // A buffer of size bytes, each set to fill; false (holding nothing) when it cannot be had.
    bool allocate(std::uint64_t size, unsigned char fill) {
        releasePageBuffer(data_);
        data_ = static_cast<unsigned char*>(takePageBuffer(size));
        if (data_) std::memset(data_, fill, size);
        return data_ != nullptr;
    }

    unsigned char* data() const { return data_; }
    // The slot a decoder fills; what it leaves there is owned by this object.
    unsigned char** slot() { return &data_; }

private:
    unsigned char* data_ = nullptr;
};

}  // namespace notecore
