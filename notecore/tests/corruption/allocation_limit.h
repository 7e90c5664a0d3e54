#pragma once
// Replaces the global operator new of the test program: any single allocation above the limit
// is refused (std::bad_alloc) and remembered, so a test can fail on it.

#include <cstddef>

namespace notecore::test {

inline constexpr std::size_t kAllocationLimit = std::size_t{64} << 20;

// The largest refused request since the last reset, 0 for none.
std::size_t largestRefusedAllocation();
void resetRefusedAllocations();

}  // namespace notecore::test
