/*
 * Sends every replaced form of operator new through one function that refuses oversized requests
 * and records the largest of them, while the matching deletes hand the memory back to free.
 */
#include "allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace notecore::test {
namespace {

std::atomic<std::size_t> largestRefused{0};

void* allocate(std::size_t size) {
    if (size > kAllocationLimit) {
        std::size_t seen = largestRefused.load();
        // A failed exchange reloads the recorded value, so the loop ends when this size is stored
        // or another thread has recorded one at least as large.
        while (size > seen && !largestRefused.compare_exchange_weak(seen, size)) {
        }
        throw std::bad_alloc();
    }
    // malloc may return null for zero bytes, but operator new must not, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

}  // namespace

std::size_t largestRefusedAllocation() { return largestRefused.load(); }
void resetRefusedAllocations() { largestRefused.store(0); }

}  // namespace notecore::test

void* operator new(std::size_t size) { return notecore::test::allocate(size); }
void* operator new[](std::size_t size) { return notecore::test::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return notecore::test::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
