#include "IwProcess/iwgenericsfunction/page_buffers.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace notecore {
namespace {

constexpr std::size_t kSmallestKept = std::size_t{1} << 20;
constexpr std::size_t kMostKeptBytes = std::size_t{48} << 20;

struct Block {
    void* data;
    std::size_t capacity;
};

// Set once the thread's blocks are gone: a buffer released later in the thread's exit (by
// another thread-local object) is freed, not kept.
thread_local bool threadEnded = false;

struct KeptBlocks {
    std::vector<Block> blocks;  // the most recently released last
    std::size_t bytes = 0;

    ~KeptBlocks() {
        for (const Block& block : blocks) std::free(block.data);
        threadEnded = true;
    }
};

KeptBlocks& keptBlocks() {
    thread_local KeptBlocks kept;
    return kept;
}

}  // namespace

void* takePageBuffer(std::size_t bytes) {
    if (bytes >= kSmallestKept && !threadEnded) {
        KeptBlocks& kept = keptBlocks();
        // The smallest kept block that holds the bytes, unless it is more than twice as large.
        auto best = kept.blocks.end();
        for (auto block = kept.blocks.begin(); block != kept.blocks.end(); ++block)
            if (block->capacity >= bytes && block->capacity <= 2 * bytes &&
                (best == kept.blocks.end() || block->capacity < best->capacity))
                best = block;
        if (best != kept.blocks.end()) {
            void* data = best->data;
            kept.bytes -= best->capacity;
            kept.blocks.erase(best);
            return data;
        }
    }
    return std::malloc(std::max<std::size_t>(bytes, 1));
}

void releasePageBuffer(void* block) noexcept {
    if (!block) return;
    const std::size_t capacity = malloc_usable_size(block);
    if (capacity < kSmallestKept || capacity > kMostKeptBytes || threadEnded) {
        std::free(block);
        return;
    }
    KeptBlocks& kept = keptBlocks();
    try {
        kept.blocks.push_back({block, capacity});
    } catch (const std::bad_alloc&) {
        std::free(block);
        return;
    }
    kept.bytes += capacity;
    while (kept.bytes > kMostKeptBytes) {
        kept.bytes -= kept.blocks.front().capacity;
        std::free(kept.blocks.front().data);
        kept.blocks.erase(kept.blocks.begin());
    }
}

std::size_t keptPageBufferBytes() { return threadEnded ? 0 : keptBlocks().bytes; }

}  // namespace notecore
