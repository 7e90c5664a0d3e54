#pragma once
// The reliability check's seeds in the test run (their plans draw every disturbance).

#include <cstdint>

namespace iw::test::reliability {

inline constexpr std::uint64_t fixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace iw::test::reliability
