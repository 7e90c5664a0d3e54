#pragma once
// Page-sized work buffers, kept by each thread for its next render. A render needs several
// buffers of a page's size (the layer bitmaps, the background and its picture); taken fresh
// from the C heap every time, each 4 KiB of them cost the kernel a page fault and a zeroed
// page, more than half of the render. The renders on one thread follow each other, so what
// one releases the next takes again.
//
// The blocks come from malloc: free() stays a valid way to release one (it is then not kept).
// Each thread keeps its own blocks, so no lock is taken; a block released on another thread
// than it was taken on joins that thread's blocks. Blocks below 1 MiB are left to malloc, and a
// thread keeps at most 48 MiB (the buffers of one render of the largest page); the rest, and
// all of a thread's blocks when it ends, are freed.

#include <cstddef>

namespace notecore {

// A block of at least bytes from malloc (a kept one when one fits); null when none can be had.
void* takePageBuffer(std::size_t bytes);
// Keeps the block (from malloc, null allowed) for this thread's next takePageBuffer, or frees it.
void releasePageBuffer(void* block) noexcept;
// The bytes of the blocks this thread keeps.
std::size_t keptPageBufferBytes();

}  // namespace notecore
