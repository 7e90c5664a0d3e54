#pragma once
// The reliability check's seeds in the test run: the first eight's plans draw every disturbance;
// 1156 moves a folder locally onto a place where the cloud holds a folder of its own while another
// device deletes the moved folder.

#include <cstdint>

namespace iw::test::reliability {

inline constexpr std::uint64_t fixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 1156};

}  // namespace iw::test::reliability
